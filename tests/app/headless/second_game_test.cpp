// Two games on one save folder: the second finds it taken. Headless, it plays nothing and ends
// with its own exit code and the owner named; in a window, it plays on without saving and the
// message box says so. Either way the first game's save is untouched, and once the first game
// is gone (killed, here) the folder is free.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/headless_runner.h"
#include "tests/app/headless/game_process.h"
#include "tests/engine/prefs/prefs_test_support.h"

namespace {

namespace fs = std::filesystem;
using game_process::GameProcess;

class SecondGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    userdir_ = fs::temp_directory_path() /
               ("kavro-second-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(getpid()));
    fs::remove_all(userdir_);
  }
  void TearDown() override { fs::remove_all(userdir_); }

  std::vector<std::string> Args(std::vector<std::string> more) const {
    more.insert(more.end(), {"--userdir", userdir_.string()});
    return more;
  }
  std::vector<std::string> Save() const {
    return prefs_test::RawQuery(userdir_ / "prefs.sqlite",
                                "SELECT key || '=' || quote(value) FROM prefs ORDER BY key");
  }

  fs::path userdir_;
};

TEST_F(SecondGameTest, AHeadlessSecondGameRefusesToPlayAndNamesTheOwner) {
  GameProcess first(Args({"--headless", "--level", "1", "--frames", "10000000"}));
  ASSERT_TRUE(first.WaitForLine("[QualityLevel]"));
  usleep(300000);  // the first frames' writes are committed; an idle game writes no more
  const auto saved = Save();

  struct Case {
    const char* what;
    std::vector<std::string> args;
  };
  for (const Case& c : {Case{"a level", {"--headless", "--level", "2", "--autoplay"}},
                        Case{"the resumed level", {"--headless", "--frames", "30"}}}) {
    SCOPED_TRACE(c.what);
    GameProcess second(Args(c.args));
    const GameProcess::End end = second.WaitForEnd();
    EXPECT_EQ(end.code, kavro_app::kExitFolderInUse) << end.output;
    const nlohmann::json summary = nlohmann::json::parse(end.last_line, nullptr, false);
    ASSERT_TRUE(summary.is_object()) << end.output;
    EXPECT_EQ(summary.value("result", ""), "error");
    EXPECT_EQ(summary.value("saved", true), false);
    const std::string error = summary.value("error", "");
    EXPECT_NE(error.find("another game process (pid " + std::to_string(first.pid()) + ")"),
              std::string::npos)
        << error;
    EXPECT_NE(error.find(userdir_.string()), std::string::npos) << error;
    // Nothing was played, so no level was loaded.
    EXPECT_EQ(end.output.find("scene 'Level"), std::string::npos) << end.output;
  }
  EXPECT_EQ(Save(), saved);

  first.Kill();
  GameProcess after(Args({"--headless", "--level", "1", "--frames", "2"}));
  const GameProcess::End end = after.WaitForEnd();
  EXPECT_EQ(end.code, 0) << end.output;
  EXPECT_NE(end.last_line.find("\"saved\":true"), std::string::npos) << end.last_line;
}

TEST_F(SecondGameTest, ASecondGameInAWindowPlaysWithoutSavingAndSaysSo) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
  GameProcess first(Args({"--headless", "--level", "1", "--frames", "10000000"}));
  ASSERT_TRUE(first.WaitForLine("[QualityLevel]"));
  usleep(300000);  // the first frames' writes are committed; an idle game writes no more
  const auto saved = Save();

  // It plays: the tap on the overlay finds it, and the level's first frames run.
  GameProcess window(Args({"--level", "1", "--frames", "40", "--script",
                           std::string(KAVRO_TEST_FIXTURES) + "/app/screens/tap_play.json"}),
                     // The X and sound client libraries a window loads keep allocations past
                     // exit (see the window tests in ./run): no leak check for this game.
                     {"/usr/bin/env", "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1",
                      "/usr/bin/xvfb-run", "-a", "-s", "-screen 0 720x1280x24"});
  const GameProcess::End end = window.WaitForEnd();
  EXPECT_EQ(end.code, 0) << end.output;
  EXPECT_NE(end.output.find("scene 'Level01' loaded"), std::string::npos) << end.output;
  EXPECT_NE(end.output.find("told the player that progress cannot be saved: another game "
                            "process (pid " +
                            std::to_string(first.pid()) + ")"),
            std::string::npos)
      << end.output;
  EXPECT_EQ(Save(), saved);
}

}  // namespace
