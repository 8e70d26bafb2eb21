// Every shipped level is won by its reference dig and not won without digging, played by the game
// binary itself the way a player's machine runs it: one process per level, so the cases run in
// parallel and nothing of one run (the process-wide "play has started" flag) leaks into another.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/solution/solution.h"

namespace {

std::filesystem::path AssetsDir() {
  if (const char* env = std::getenv("KAVRO_ASSETS")) return env;
  return std::filesystem::path(KAVRO_TEST_FIXTURES).parent_path().parent_path() / "assets";
}

// Build indexes of the shipped levels: every scene of the build list after "Demo".
std::vector<int> ShippedLevels() {
  std::ifstream in(AssetsDir() / "project.json");
  const auto project = nlohmann::json::parse(in, nullptr, false);
  std::vector<int> out;
  if (project.is_discarded() || !project.contains("scenes")) return out;
  // The sand-ball levels: the "Level..." scenes after the demo (the puzzle's scene follows them).
  for (int k = 1; k < static_cast<int>(project["scenes"].size()) &&
                  project["scenes"][k].get<std::string>().starts_with("Level");
       ++k)
    out.push_back(k);
  return out;
}

// Runs the game binary headless and returns its last stdout line as JSON.
nlohmann::json RunGame(const std::string& args, const std::string& tag) {
  const auto userdir = std::filesystem::temp_directory_path() /
                       ("kavro-levels-" + std::to_string(::getpid()) + "-" + tag);
  std::filesystem::remove_all(userdir);
  const std::string cmd = std::string(KAVRO_GAME_BINARY) + " --headless " + args + " --userdir " +
                          userdir.string() + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {};
  std::string last, line;
  char buf[4096];
  while (fgets(buf, sizeof buf, p)) {
    line += buf;
    if (!line.empty() && line.back() == '\n') {
      last = line;
      line.clear();
    }
  }
  if (!line.empty()) last = line;
  pclose(p);
  std::filesystem::remove_all(userdir);
  return nlohmann::json::parse(last, nullptr, false);
}

// The levels replayed here. Under AddressSanitizer a run is many times slower, and one more level
// built of the same pieces tells little more about memory, so that build replays levels 1 to 10
// and every tenth after; the release build replays them all, and tools/level_check plays every
// level many more times.
std::vector<int> ReplayedLevels() {
  std::vector<int> out = ShippedLevels();
#if defined(__SANITIZE_ADDRESS__)
  std::erase_if(out, [](int level) { return level > 10 && level % 10 != 0; });
#endif
  return out;
}

TEST(ShippedLevels, ThirtyOrMoreLevelsFollowTheDemo) {
  EXPECT_GE(ShippedLevels().size(), 30u);
}

class LevelReplay : public ::testing::TestWithParam<int> {};

TEST_P(LevelReplay, ReferenceDigWinsWithinFortySeconds) {
  const int level = GetParam();
  const auto out =
      RunGame("--level " + std::to_string(level) + " --autoplay", "won-" + std::to_string(level));
  ASSERT_TRUE(out.is_object()) << "no JSON summary";
  EXPECT_EQ(out.value("result", ""), "won") << out.dump();
  EXPECT_EQ(out.value("ended_by", ""), "LC") << out.dump();
  EXPECT_GE(out.value("delivered", 0), out.value("goal", 0)) << out.dump();
  EXPECT_GT(out.value("goal", 0), 2) << out.dump();
  EXPECT_LT(out.value("game_seconds", 99.0), 40.0) << out.dump();
  EXPECT_EQ(out.value("level", -1), level);
}

// The hint as a player gets it: play, the HUD's hint button, the drawn path traced by a finger.
TEST_P(LevelReplay, TracedHintWins) {
  const int level = GetParam();
  const auto out =
      RunGame("--level " + std::to_string(level) + " --hint", "hint-" + std::to_string(level));
  ASSERT_TRUE(out.is_object()) << "no JSON summary";
  EXPECT_EQ(out.value("result", ""), "won") << out.dump();
  EXPECT_TRUE(out.value("hint", false)) << out.dump();
  EXPECT_EQ(out.value("level", -1), level);
}

TEST_P(LevelReplay, WithoutDiggingTheLevelIsNeverWon) {
  const int level = GetParam();
  const std::string script = std::string(KAVRO_TEST_FIXTURES) + "/app/headless/play_only.json";
  const auto out = RunGame("--level " + std::to_string(level) + " --seconds 20 --script " + script,
                           "idle-" + std::to_string(level));
  ASSERT_TRUE(out.is_object()) << "no JSON summary";
  EXPECT_EQ(out.value("result", ""), "lost") << out.dump();
  EXPECT_EQ(out.value("delivered", -1), 0) << out.dump();
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelReplay, ::testing::ValuesIn(ReplayedLevels()),
                         [](const auto& p) { return "Level" + std::to_string(p.param); });

// A run recorded while the reference dig plays is written as solution text the strict reader
// takes, stored in the local database, and played back through the hint button it wins again
// with the same deliveries.
TEST(RecordedSolution, RecordedRunPlaysBackAsAHintToTheSameResult) {
  const auto userdir =
      std::filesystem::temp_directory_path() /
      ("kavro-record-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  const auto file = userdir.string() + ".json";
  std::filesystem::remove_all(userdir);
  auto run = [&](const std::string& args) {
    const std::string cmd = std::string(KAVRO_GAME_BINARY) + " --headless --level 5 " + args +
                            " --userdir " + userdir.string() + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string last;
    char buf[4096];
    while (p && fgets(buf, sizeof buf, p)) last = buf;
    if (p) pclose(p);
    return nlohmann::json::parse(last, nullptr, false);
  };
  const auto recorded = run("--autoplay --record " + file);
  ASSERT_EQ(recorded.value("result", ""), "won") << recorded.dump();
  ASSERT_TRUE(recorded.value("recorded", false)) << recorded.dump();
  const Kavro::Solution solution = Kavro::Solution::Load(file);
  ASSERT_GE(solution.sectionList.size(), 2u);
  EXPECT_GE(solution.Digs().size(), 1u);

  const auto replayed = run("--hint");
  EXPECT_EQ(replayed.value("result", ""), "won") << replayed.dump();
  // After the last dig the level runs live, so the count of balls may differ by a few.
  EXPECT_NEAR(replayed.value("delivered", -1), recorded.value("delivered", -2), 3)
      << replayed.dump();
  std::filesystem::remove_all(userdir);
  std::filesystem::remove(file);
}

}  // namespace
