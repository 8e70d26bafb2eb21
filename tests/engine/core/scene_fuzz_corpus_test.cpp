// Replays the scene file fuzz corpus in every build, so a compiler without libFuzzer still runs
// each saved input through the same checks (they abort on a broken invariant).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// The entry is compiled into this program as well; the fuzz folder is its single home.
#include "fuzz/scene_file_fuzz.cpp"

namespace {

TEST(SceneFuzzCorpus, EverySavedInputLoadsOrFailsWithALoadError) {
  const std::filesystem::path corpus =
      std::filesystem::path(KAVRO_TEST_FIXTURES).parent_path().parent_path() / "fuzz/corpus/scene";
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  int runs = 0;
  for (const auto& e : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(e.path(), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    SCOPED_TRACE(e.path().filename().string());
    EXPECT_EQ(
        kavro_fuzz::RunSceneFileInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
        0);
    ++runs;
  }
  EXPECT_GE(runs, 8);
}

}  // namespace
