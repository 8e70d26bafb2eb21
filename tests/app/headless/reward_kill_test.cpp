// The game binary killed with SIGKILL at random moments of a wheel spin and of a reward claim:
// after the kill and one more launch (which finishes a spin left open), the save adds up. A spin
// is either not paid at all, or paid once with its drawn prize credited once; a claim is either
// absent or stored together with its reward. Kills are timed from the game's log, with a seeded
// random delay, so they land before, between and after the commits.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/headless/game_process.h"
#include "tests/engine/prefs/prefs_test_support.h"

namespace reward_kill_test {
namespace {

namespace fs = std::filesystem;
using game_process::GameProcess;

constexpr const char* kCentre = "NEWCANVAS/Daily Rewards Portrait/";
// The top bar's gift button, which opens the reward window.
constexpr const char* kGiftButton = "NEWCANVAS/Hud/PlayHud/TopBar/DailyRewardSlot";
constexpr const char* kClock = "2027-01-04T10:00";

// The stored integers of the game's economy and progress; the analytics bookkeeping, which counts
// every launch, is left out.
std::map<std::string, long long> Ints(const fs::path& file) {
  std::map<std::string, long long> out;
  for (const std::string& row : prefs_test::RawQuery(
           file,
           "SELECT key || '=' || value FROM prefs WHERE kind = 'int' AND key NOT LIKE "
           "'analytics_provider_%'"))
    if (const auto eq = row.find('='); eq != std::string::npos)
      out[row.substr(0, eq)] = std::stoll(row.substr(eq + 1));
  return out;
}

long long Get(const std::map<std::string, long long>& ints, const std::string& key,
              long long absent = 0) {
  const auto it = ints.find(key);
  return it == ints.end() ? absent : it->second;
}

class RewardKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("kavro-rewardkill-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path userdir() const { return root_ / "user"; }
  fs::path save() const { return userdir() / "prefs.sqlite"; }
  std::vector<std::string> Args(int frames, const fs::path& script = {}) const {
    std::vector<std::string> a = {"--headless",           "--level", "1",    "--frames",
                                  std::to_string(frames), "--clock", kClock, "--userdir",
                                  userdir().string()};
    if (!script.empty()) a.insert(a.end(), {"--script", script.string()});
    return a;
  }
  // A save as a first launch leaves it (three free keys), then holding `coins`.
  void FreshSave(int coins) {
    fs::remove_all(userdir());
    GameProcess first(Args(2));
    ASSERT_TRUE(first.WaitForEnd().exited);
    prefs_test::RawQuery(
        save(), "UPDATE prefs SET value = " + std::to_string(coins) + " WHERE key = 'CoinNuber'");
  }
  // How long a run of `args` takes from its level's load to the line holding `mark` (to its end
  // when `mark` is empty), on this machine now: the span the kills are spread over (headless
  // runs go much faster than the game's clock).
  std::chrono::microseconds Until(const std::vector<std::string>& args, const std::string& mark) {
    GameProcess reference(args);
    EXPECT_TRUE(reference.WaitForLine("scene 'Level01' loaded"));
    const auto loaded = std::chrono::steady_clock::now();
    if (mark.empty())
      EXPECT_TRUE(reference.WaitForEnd().exited);
    else
      EXPECT_TRUE(reference.WaitForLine(mark)) << mark;
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 loaded);
  }
  // One more launch, run to its end: it finishes what the killed one left open.
  void Relaunch() {
    GameProcess again(Args(4));
    const GameProcess::End end = again.WaitForEnd();
    ASSERT_TRUE(end.exited && end.code == 0) << end.output;
  }
  fs::path Script(const std::string& name, const std::vector<std::string>& clicks) const {
    nlohmann::json events = {
        {{"frame", 2}, {"do", "click"}, {"path", "NEWCANVAS/Hud/PlayHud/Fade"}}};
    int frame = 4;
    for (const std::string& path : clicks)
      events.push_back({{"frame", frame += 6}, {"do", "click"}, {"path", path}});
    const fs::path file = root_ / name;
    std::ofstream(file) << nlohmann::json{
        {"format", "kavro-input-script"},
        {"version", 1},
        {"events", events}}.dump();
    return file;
  }
  fs::path root_;
};

// A spin for coins or for a key, killed anywhere from the level's start to after the payout.
TEST_F(RewardKillTest, KillsDuringASpinNeverLoseNorMakeACoinOrAKey) {
  constexpr int kStartCoins = 3000;
  const std::string wheel = std::string(kCentre) + "Window/Panel/Wheel/";
  const fs::path coinSpin =
      Script("coin_spin.json",
             {kGiftButton, std::string(kCentre) + "Window/Panel/TabWheel", wheel + "SpinCoins"});
  const fs::path keySpin =
      Script("key_spin.json",
             {kGiftButton, std::string(kCentre) + "Window/Panel/TabWheel", wheel + "SpinKey"});
  FreshSave(kStartCoins);
  const auto coinRun = Until(Args(600, coinSpin), "");
  FreshSave(kStartCoins);
  const auto keyRun = Until(Args(600, keySpin), "");
  std::mt19937 rng(424242);
  std::set<std::string> outcomes;
  constexpr int kTrials = 16;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const bool withKey = trial % 2 == 1;
    FreshSave(kStartCoins);
    // The spin is paid in the first frames, drawn 2 game seconds later and paid out at about
    // 5.5; the run lasts 10.
    const auto delay = std::chrono::microseconds(
        std::uniform_int_distribution<long long>(0, (withKey ? keyRun : coinRun).count())(rng));
    GameProcess game(Args(600, withKey ? keySpin : coinSpin));
    if (game.WaitForLine("scene 'Level01' loaded")) GameProcess::Spin(delay);
    game.Kill();
    const auto killed = Ints(save());
    Relaunch();
    const auto ints = Ints(save());
    EXPECT_EQ(prefs_test::IntegrityCheck(save()), "ok");
    EXPECT_EQ(Get(ints, "wheel_State"), 0) << "the open spin was finished";
    const bool paid = ints.count("wheel_State") > 0;
    const long long coins = Get(ints, "CoinNuber"), keys = Get(ints, "key_Count");
    const long long prize = Get(ints, "wheel_Coins");
    const long long item = Get(ints, "wheel_Item", -1);
    if (!paid) {
      EXPECT_EQ(coins, kStartCoins);
      EXPECT_EQ(keys, 3);
      outcomes.insert("not paid");
      continue;
    }
    const long long price = withKey ? 0 : 1000;
    EXPECT_EQ(keys, withKey ? 2 : 3);
    EXPECT_EQ(coins, kStartCoins - price + (item >= 0 ? 0 : prize)) << "prize " << prize;
    if (item >= 0) {
      const std::string state = (Get(ints, "wheel_Segment") == 0 ? "CarState" : "BallState");
      EXPECT_EQ(Get(ints, state + std::to_string(item)), 1) << "the rare prize is owned";
    }
    outcomes.insert(Get(killed, "wheel_State") == 1   ? "killed before the draw"
                    : Get(killed, "wheel_State") == 2 ? "killed before the payout"
                                                      : "killed after the payout");
    // A third launch pays nothing more.
    Relaunch();
    EXPECT_EQ(Ints(save()), ints);
  }
  EXPECT_GE(outcomes.size(), 3u) << "the kills all landed at one stage of the spin";
}

// The coasting wheel (for coins and for a key) and the coin roll (for a key), reached with the
// arrows beside the lucky wheel, killed anywhere in their spins: as with the lucky wheel, a spin
// is either not paid at all or paid once with its drawn prize credited once.
TEST_F(RewardKillTest, KillsDuringTheOtherWheelsSpinsNeverLoseNorMakeACoinOrAKey) {
  constexpr int kStartCoins = 12000;
  const std::string panel = std::string(kCentre) + "Window/Panel/";
  struct Wheel {
    const char* name;
    std::vector<std::string> clicks;
    int price;  // coins; 0 for a key
  } wheels[] = {
      {"coasting for coins",
       {kGiftButton, panel + "TabWheel", panel + "Wheel/NextWheel", panel + "Coasting/SpinCoins"},
       10000},
      {"coasting for a key",
       {kGiftButton, panel + "TabWheel", panel + "Wheel/NextWheel", panel + "Coasting/SpinKey"},
       0},
      {"roll for a key",
       {kGiftButton, panel + "TabWheel", panel + "Wheel/PreviousWheel", panel + "Roll/SpinKey"},
       0},
  };
  std::mt19937 rng(5150);
  std::set<std::string> outcomes;
  for (const Wheel& wheel : wheels) {
    SCOPED_TRACE(wheel.name);
    const fs::path script = Script(std::string(wheel.name) + ".json", wheel.clicks);
    FreshSave(kStartCoins);
    const auto run = Until(Args(600, script), "");
    {
      // The reference run paid its spin: the clicks reach the wheel.
      const auto ints = Ints(save());
      EXPECT_EQ(Get(ints, "wheel_State", -1), 0);
      EXPECT_EQ(Get(ints, "wheel_Kind"), wheel.name[0] == 'c' ? 1 : 2);
    }
    for (int trial = 0; trial < 6; ++trial) {
      SCOPED_TRACE("trial " + std::to_string(trial));
      FreshSave(kStartCoins);
      const auto delay =
          std::chrono::microseconds(std::uniform_int_distribution<long long>(0, run.count())(rng));
      GameProcess game(Args(600, script));
      if (game.WaitForLine("scene 'Level01' loaded")) GameProcess::Spin(delay);
      game.Kill();
      const auto killed = Ints(save());
      Relaunch();
      const auto ints = Ints(save());
      EXPECT_EQ(prefs_test::IntegrityCheck(save()), "ok");
      EXPECT_EQ(Get(ints, "wheel_State"), 0) << "the open spin was finished";
      const long long coins = Get(ints, "CoinNuber"), keys = Get(ints, "key_Count");
      if (ints.count("wheel_State") == 0) {
        EXPECT_EQ(coins, kStartCoins);
        EXPECT_EQ(keys, 3);
        outcomes.insert("not paid");
        continue;
      }
      EXPECT_EQ(keys, wheel.price ? 3 : 2);
      EXPECT_EQ(coins, kStartCoins - wheel.price + Get(ints, "wheel_Coins"));
      outcomes.insert(Get(killed, "wheel_State") == 1   ? "killed before the draw"
                      : Get(killed, "wheel_State") == 2 ? "killed before the payout"
                                                        : "killed after the payout");
      Relaunch();
      EXPECT_EQ(Ints(save()), ints) << "a third launch pays nothing more";
    }
  }
  EXPECT_GE(outcomes.size(), 2u) << "the kills all landed at one stage of the spins";
}

// The daily claim and the timed gift, killed around the claim; claiming again after the relaunch
// on the same day gives nothing more.
TEST_F(RewardKillTest, KillsDuringAClaimStoreTheClaimAndItsRewardTogether) {
  constexpr int kStartCoins = 10;
  const std::string panel = std::string(kCentre) + "Window/Panel/";
  struct Kind {
    const char* name;
    std::vector<std::string> clicks;
    const char* stateKey;  // present once the claim is stored
    int reward;
    const char* logged;  // the line the game writes once the claim is stored
  } kinds[] = {
      {"daily",
       {kGiftButton, panel + "Daily/Claim"},
       "daily_Day",
       100,
       "[DailyRewardView] day 1 claimed"},
      {"timed",
       {kGiftButton, panel + "TabTimed", panel + "Timed/Claim"},
       "timed_Index",
       50,
       "[TimedRewardView] gift 0 claimed"},
  };
  std::mt19937 rng(99);
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const fs::path script = Script(std::string(kind.name) + ".json", kind.clicks);
    std::set<bool> claimedSeen;
    FreshSave(kStartCoins);
    // The kills fall anywhere up to twice as long after the load as the claim came.
    const auto run = Until(Args(120, script), kind.logged) * 2;
    for (int trial = 0; trial < 10; ++trial) {
      SCOPED_TRACE("trial " + std::to_string(trial));
      FreshSave(kStartCoins);
      const auto delay =
          std::chrono::microseconds(std::uniform_int_distribution<long long>(0, run.count())(rng));
      GameProcess game(Args(120, script));
      if (game.WaitForLine("scene 'Level01' loaded")) GameProcess::Spin(delay);
      game.Kill();
      EXPECT_EQ(prefs_test::IntegrityCheck(save()), "ok");
      const auto ints = Ints(save());
      const bool claimed = ints.count(kind.stateKey) > 0;
      EXPECT_EQ(Get(ints, "CoinNuber"), kStartCoins + (claimed ? kind.reward : 0));
      claimedSeen.insert(claimed);
      // The same clicks again, on the same day: a claim already stored gives nothing more.
      GameProcess again(Args(120, script));
      ASSERT_TRUE(again.WaitForEnd().exited);
      EXPECT_EQ(Get(Ints(save()), "CoinNuber"), kStartCoins + kind.reward);
    }
    EXPECT_EQ(claimedSeen.size(), 2u) << "the kills all landed on one side of the claim";
  }
}

}  // namespace
}  // namespace reward_kill_test
