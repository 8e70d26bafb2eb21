// The play loop as a player drives it, through the game binary: the tap-to-play overlay, the win
// panel's next control, the stored progress and coins, a relaunch that resumes, and a kill right
// after a win. Clicks go through the interface's hit testing (script kind "click"), so a control
// covered by another or not shown fails the run instead of being called directly.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/prefs/player_prefs.h"
#include "screens/level_award.h"

namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& name) {
  return std::string(KAVRO_TEST_FIXTURES) + "/app/screens/" + name;
}

// A fresh user folder per test, removed afterwards.
class PlayLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    userdir_ = fs::temp_directory_path() /
               ("kavro-playloop-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    fs::remove_all(userdir_);
  }
  void TearDown() override { fs::remove_all(userdir_); }

  // Runs the game headless and returns its last stdout line as JSON.
  nlohmann::json Run(const std::string& args) const {
    const std::string cmd = std::string(KAVRO_GAME_BINARY) + " --headless " + args + " --userdir " +
                            userdir_.string() + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {};
    std::string last, line;
    char buf[4096];
    while (fgets(buf, sizeof buf, p)) {
      line += buf;
      if (line.back() == '\n') {
        last = line;
        line.clear();
      }
    }
    if (!line.empty()) last = line;
    pclose(p);
    return nlohmann::json::parse(last, nullptr, false);
  }

  // Starts the game with its log on a pipe, waits for `line` in the log, then kills it with
  // SIGKILL. True when the line was seen before the game ended by itself.
  bool RunUntilLogLineThenKill(const std::string& args, const std::string& line) const {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(fds[1], STDERR_FILENO);
      close(fds[0]);
      close(fds[1]);
      setenv("KAVRO_LOG", "info", 1);
      const std::string cmd = std::string(KAVRO_GAME_BINARY) + " --headless " + args +
                              " --userdir " + userdir_.string() + " >/dev/null";
      execl("/bin/sh", "sh", "-c", ("exec " + cmd).c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    FILE* log = fdopen(fds[0], "r");
    bool seen = false;
    char buf[4096];
    while (!seen && fgets(buf, sizeof buf, log))
      seen = std::string(buf).find(line) != std::string::npos;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    fclose(log);
    return seen && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  fs::path userdir_;
};

TEST_F(PlayLoop, FreshStartShowsTheOverlayAndAClickOnItPlays) {
  // The overlay can be clicked: it is up and laid out on a first launch.
  const auto once = Run("--level 1 --frames 20 --script " + Fixture("tap_play.json"));
  ASSERT_TRUE(once.is_object());
  EXPECT_NE(once.value("result", ""), "error") << once.dump();
  EXPECT_EQ(once.value("level", -1), 1);

  // A second click finds no overlay: the first one started play and hid it.
  const auto twice = Run("--level 1 --frames 20 --script " + Fixture("tap_play_twice.json"));
  ASSERT_TRUE(twice.is_object());
  EXPECT_EQ(twice.value("result", ""), "error");
  const std::string error = twice.value("error", "");
  EXPECT_NE(error.find("tap_play_twice.json"), std::string::npos) << error;
  EXPECT_NE(error.find("events[1]"), std::string::npos) << error;
  EXPECT_NE(error.find("NEWCANVAS/Hud/PlayHud/Fade"), std::string::npos) << error;
}

TEST_F(PlayLoop, WinNextAndRelaunchResumeAtTheNextLevelWithTheCoins) {
  const auto won = Run("--level 1 --autoplay --script " + Fixture("win_then_next.json"));
  ASSERT_TRUE(won.is_object());
  EXPECT_EQ(won.value("result", ""), "won") << won.dump();
  EXPECT_EQ(won.value("ended_by", ""), "LC");
  // The click on next loaded level 2 and paid the award: 8 coins a bonus ball, first vehicle x1.
  EXPECT_EQ(won.value("level", -1), 2) << won.dump();
  EXPECT_EQ(won.value("data", -1), 2);
  ASSERT_GT(won.value("bonus", 0), 0);
  EXPECT_EQ(won.value("coins", -1), won.value("bonus", 0) * 8) << won.dump();

  // A new process without --level resumes at level 2, overlay showing, coins kept.
  const auto again = Run("--frames 20 --script " + Fixture("tap_play_twice.json"));
  ASSERT_TRUE(again.is_object());
  EXPECT_EQ(again.value("level", -1), 2) << again.dump();
  EXPECT_EQ(again.value("data", -1), 2);
  EXPECT_EQ(again.value("coins", -1), won.value("coins", -2));
  // The first click found the overlay, the second did not.
  EXPECT_NE(again.value("error", "").find("events[1]"), std::string::npos) << again.dump();
}

// The reward is committed with the win: a kill at the win panel keeps the level and the coins it
// earned, and the next launch pays them, once.
TEST_F(PlayLoop, AKillAtTheWinPanelKeepsTheLevelAndTheNextLaunchPaysItsCoinsOnce) {
  const auto first = Run("--level 1 --autoplay --script " + Fixture("win_then_next.json"));
  ASSERT_TRUE(first.is_object());
  ASSERT_EQ(first.value("data", -1), 2) << first.dump();
  const int coins = first.value("coins", -1);
  ASSERT_GT(coins, 0);

  // Level 2, resumed, won, and killed as soon as the HUD has stored the win.
  ASSERT_TRUE(RunUntilLogLineThenKill("--autoplay --script " + Fixture("win_and_wait.json"),
                                      "[UIMANager] level 2 complete"));
  ASSERT_TRUE(engine::PlayerPrefs::Open(userdir_ / engine::PlayerPrefs::kFileName));
  const int owed = engine::PlayerPrefs::GetInt(Kavro::LevelAward::kOwedKey, -1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("CoinNuber"), coins) << "not paid before the kill";
  engine::PlayerPrefs::Close();
  ASSERT_GT(owed, 0) << "level 2's reward is stored with its win";

  const auto after = Run("--frames 20 --script " + Fixture("tap_play.json"));
  ASSERT_TRUE(after.is_object());
  EXPECT_NE(after.value("result", ""), "error") << after.dump();
  EXPECT_EQ(after.value("level", -1), 3) << after.dump();
  EXPECT_EQ(after.value("data", -1), 3);
  EXPECT_EQ(after.value("coins", -1), coins + owed);

  const auto again = Run("--frames 20 --script " + Fixture("tap_play.json"));
  ASSERT_TRUE(again.is_object());
  EXPECT_EQ(again.value("coins", -1), coins + owed) << "paid once";
}

// A run cut off after the goal was met, while the full truck is still on its way, has not lost.
TEST_F(PlayLoop, ARunCutOffAfterTheGoalButBeforeTheWinIsRunning) {
  const auto cut = Run("--level 1 --autoplay --frames 240");
  ASSERT_TRUE(cut.is_object());
  ASSERT_GE(cut.value("delivered", 0), cut.value("goal", 1)) << cut.dump();
  EXPECT_EQ(cut.value("result", ""), "running") << cut.dump();
  EXPECT_EQ(cut.value("ended_by", "x"), "");
  // Cut off before any ball arrived, a played level is lost by the time limit.
  const auto early = Run("--level 1 --autoplay --frames 60");
  ASSERT_TRUE(early.is_object());
  EXPECT_EQ(early.value("result", ""), "lost") << early.dump();
}

TEST_F(PlayLoop, TheShopOpensFromTheHudAndItsTabsSwitchPanels) {
  // Each click needs its control shown and on top: the shop button opens the vehicle panel and
  // the tab bar, the balls tab shows the ball panel, close leaves nothing of the shop to click.
  const auto open = Run("--level 1 --frames 30 --script " + Fixture("shop_tabs.json"));
  ASSERT_TRUE(open.is_object());
  EXPECT_NE(open.value("result", ""), "error") << open.dump();

  const auto closed = Run("--level 1 --frames 40 --script " + Fixture("shop_closed.json"));
  ASSERT_TRUE(closed.is_object());
  EXPECT_EQ(closed.value("result", ""), "error") << closed.dump();
  EXPECT_NE(closed.value("error", "").find("events[4]"), std::string::npos) << closed.dump();
}

}  // namespace
