// Replays a committed fuzz corpus through its fuzz entry in every build, so a compiler without
// libFuzzer still runs each saved input through the same checks (they abort on a broken
// invariant). `folder` is under fuzz/corpus/; at least `min_inputs` files must be there.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kavro_test {

template <class Entry>
void ReplayFuzzCorpus(const std::string& folder, Entry entry, int min_inputs) {
  const std::filesystem::path corpus =
      std::filesystem::path(KAVRO_TEST_FIXTURES).parent_path().parent_path() / "fuzz/corpus" /
      folder;
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  int runs = 0;
  for (const auto& e : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(e.path(), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    SCOPED_TRACE(e.path().filename().string());
    EXPECT_EQ(entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    ++runs;
  }
  EXPECT_GE(runs, min_inputs);
}

}  // namespace kavro_test
