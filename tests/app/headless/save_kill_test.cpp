// The game binary killed with SIGKILL at random moments while it buys in the shop and while it
// ends a level: after every kill the save adds up. Coins plus the prices of the items owned stay
// what the player started with; one vehicle is current; a level's progress (the level to resume,
// the furthest level, the level's finished mark) is all there or not at all, and its coins never
// come without it. Kills are timed from lines of the game's log, with a seeded random delay, so
// they land before, between and inside the commits.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/headless/game_process.h"
#include "tests/engine/prefs/prefs_test_support.h"

namespace save_kill_test {
namespace {

namespace fs = std::filesystem;
using game_process::GameProcess;

constexpr const char* kShop = "NEWCANVAS/Hud/PlayHud/Shop/ShopSlot/ShopPanels/";

struct Prices {
  std::vector<int> balls, vehicles;
};

Prices ReadPrices() {
  std::ifstream in(fs::path(std::getenv("KAVRO_ASSETS")) / "shop" / "catalogue.json");
  const nlohmann::json catalogue = nlohmann::json::parse(in);
  Prices prices;
  for (const auto& b : catalogue["balls"]) prices.balls.push_back(b.value("price", 0));
  for (const auto& v : catalogue["vehicles"]) prices.vehicles.push_back(v.value("price", 0));
  return prices;
}

// Every int the save holds, by key.
std::map<std::string, long long> Ints(const fs::path& file) {
  std::map<std::string, long long> out;
  for (const std::string& row :
       prefs_test::RawQuery(file, "SELECT key || '=' || value FROM prefs WHERE kind = 'int'")) {
    const auto eq = row.find('=');
    if (eq != std::string::npos) out[row.substr(0, eq)] = std::stoll(row.substr(eq + 1));
  }
  return out;
}

long long Get(const std::map<std::string, long long>& ints, const std::string& key) {
  const auto it = ints.find(key);
  return it == ints.end() ? 0 : it->second;
}

// Coins spent on what is owned: only prices in coins (0 is free, 1 a level unlock, -1 a prize).
long long Spent(const std::map<std::string, long long>& ints, const Prices& prices) {
  long long spent = 0;
  for (size_t n = 0; n < prices.balls.size(); ++n)
    if (prices.balls[n] > 1 && Get(ints, "BallState" + std::to_string(n)) == 1)
      spent += prices.balls[n];
  for (size_t n = 0; n < prices.vehicles.size(); ++n)
    if (prices.vehicles[n] > 1 && Get(ints, "CarState" + std::to_string(n)) == 1)
      spent += prices.vehicles[n];
  return spent;
}

class SaveKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("kavro-savekill-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    ASSERT_NE(std::getenv("KAVRO_ASSETS"), nullptr) << "run through ctest, which sets it";
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path userdir() const { return root_ / "user"; }
  fs::path save() const { return userdir() / "prefs.sqlite"; }

  // A save as a first launch leaves it, then holding `coins`.
  void FreshSave(int coins) {
    fs::remove_all(userdir());
    GameProcess first(
        {"--headless", "--level", "1", "--frames", "2", "--userdir", userdir().string()});
    ASSERT_TRUE(first.WaitForEnd().exited);
    prefs_test::RawQuery(
        save(), "UPDATE prefs SET value = " + std::to_string(coins) + " WHERE key = 'CoinNuber'");
    ASSERT_EQ(Get(Ints(save()), "CoinNuber"), coins);
  }

  fs::path WriteScript(const std::string& name, const nlohmann::json& events) const {
    const fs::path file = root_ / name;
    std::ofstream(file) << nlohmann::json{
        {"format", "kavro-input-script"},
        {"version", 1},
        {"events", events}}.dump();
    return file;
  }

  void ExpectSoundSave() const {
    EXPECT_EQ(prefs_test::IntegrityCheck(save()), "ok");
    EXPECT_TRUE(prefs_test::MovedAside(userdir()).empty());
  }

  fs::path root_;
};

// The shop: three vehicles and three ball skins bought one after the other, the last refused
// for lack of coins; on the next runs the same clicks switch owned vehicles and skins.
TEST_F(SaveKillTest, KillsDuringPurchasesNeverLoseOrMakeACoin) {
  const Prices prices = ReadPrices();
  const std::vector<int> cars = {1, 3, 4}, balls = {3, 4, 6};
  int total = 0;
  for (int n : cars) total += prices.vehicles[n];
  for (int n : balls) total += prices.balls[n];
  const int start_coins = total - prices.balls[6];  // the last purchase is refused
  nlohmann::json events = {
      {{"frame", 2}, {"do", "click"}, {"path", "NEWCANVAS/Hud/PlayHud/Fade"}},
      {{"frame", 6}, {"do", "click"}, {"path", "NEWCANVAS/Hud/PlayHud/TopBar/ShopButton"}}};
  int frame = 10;
  for (int n : cars)
    events.push_back(
        {{"frame", frame += 3},
         {"do", "click"},
         {"path", std::string(kShop) + "ShopMain/CarContent/Car" + std::to_string(n)}});
  events.push_back({{"frame", frame += 3},
                    {"do", "click"},
                    {"path", "NEWCANVAS/Hud/PlayHud/Shop/ShopTabs/Balls"}});
  for (int n : balls)
    events.push_back(
        {{"frame", frame += 3},
         {"do", "click"},
         {"path", std::string(kShop) + "ShopBall/Scroll/BallContent/Ball" + std::to_string(n)}});
  const fs::path script = WriteScript("buy.json", events);

  std::mt19937 rng(20240522);
  std::set<long long> spent_seen;
  int kills = 0;
  std::vector<std::string> ends;  // the output of runs that ended before their kill
  constexpr int kTrials = 36;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    // Three runs on each save: purchases first, then switching what is owned.
    if (trial % 3 == 0) FreshSave(start_coins);
    // A first run is killed a moment after its n-th purchase, or after the level loaded; a later
    // one, which buys nothing, anywhere in its clicks.
    const bool buying = trial % 3 == 0;
    const int after_purchases = buying ? std::uniform_int_distribution<int>(0, 5)(rng) : 0;
    const auto delay = std::chrono::microseconds(
        std::uniform_int_distribution<int>(0, buying ? 4000 : 40000)(rng));
    GameProcess game({"--headless", "--level", "1", "--frames", "80", "--script", script.string(),
                      "--userdir", userdir().string()});
    const bool anchored = after_purchases == 0 ? game.WaitForLine("scene 'Level01' loaded")
                                               : game.WaitForLine("] bought ", after_purchases);
    if (anchored) game.Spin(delay);
    const bool killed = game.Kill();
    kills += killed;
    if (!killed) ends.push_back(game.Output());

    ExpectSoundSave();
    const auto ints = Ints(save());
    const long long spent = Spent(ints, prices);
    EXPECT_EQ(Get(ints, "CoinNuber") + spent, start_coins) << "spent " << spent;
    spent_seen.insert(spent);
    int current = 0;
    for (size_t n = 0; n < prices.vehicles.size(); ++n) {
      if (Get(ints, "CarStar" + std::to_string(n)) != 1) continue;
      ++current;
      EXPECT_EQ(Get(ints, "CarState" + std::to_string(n)), 1) << "vehicle " << n;
    }
    EXPECT_EQ(current, 1);
  }
  // Not vacuous: the kills cut runs short, and the saves they left were at several stages.
  EXPECT_GT(kills, kTrials / 2) << (ends.empty() ? "" : ends.front());
  EXPECT_GE(spent_seen.size(), 4u);
}

// A level won and its next control clicked, killed anywhere from the level's start to the next
// level's first frames.
TEST_F(SaveKillTest, KillsAroundALevelEndKeepItsProgressAndCoinsTogether) {
  constexpr int kStartCoins = 100;
  const fs::path script = WriteScript(
      "win_then_next.json",
      {{{"frame", 1}, {"do", "click"}, {"path", "NEWCANVAS/Hud/PlayHud/Fade"}},
       {{"frame", 700}, {"do", "click"}, {"path", "NEWCANVAS/Hud/PlayHud/LevelComplete/Next"}}});
  const std::vector<std::string> args = {"--headless", "--level",         "1",
                                         "--autoplay", "--script",        script.string(),
                                         "--userdir",  userdir().string()};
  // One run to the end: the award, and how long the run takes from the level's start.
  FreshSave(kStartCoins);
  const auto owned = [&] {
    std::map<std::string, long long> out;
    for (const auto& [key, value] : Ints(save()))
      if (key.find("State") != std::string::npos) out[key] = value;
    return out;
  };
  const auto owned_at_start = owned();
  GameProcess reference(args);
  ASSERT_TRUE(reference.WaitForLine("scene 'Level01' loaded"));
  const auto loaded = std::chrono::steady_clock::now();
  const GameProcess::End end = reference.WaitForEnd();
  ASSERT_TRUE(end.exited && end.code == 0) << end.last_line;
  const auto run = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - loaded);
  const long long award = Get(Ints(save()), "CoinNuber") - kStartCoins;
  ASSERT_GT(award, 0);
  ASSERT_EQ(Get(Ints(save()), "data"), 2);

  std::mt19937 rng(7);
  std::set<std::string> outcomes;
  constexpr int kTrials = 24;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    FreshSave(kStartCoins);
    const auto delay =
        std::chrono::microseconds(std::uniform_int_distribution<long long>(0, run.count())(rng));
    GameProcess game(args);
    if (game.WaitForLine("scene 'Level01' loaded")) game.Spin(delay);
    game.Kill();

    ExpectSoundSave();
    const auto ints = Ints(save());
    const long long coins = Get(ints, "CoinNuber");
    const bool progressed = Get(ints, "data") == 2;
    EXPECT_EQ(Get(ints, "level_won_1") == 1, progressed);
    EXPECT_EQ(Get(ints, "data_furthest") == 2, progressed);
    EXPECT_TRUE(coins == kStartCoins || coins == kStartCoins + award) << coins;
    EXPECT_TRUE(coins == kStartCoins || progressed) << "coins paid without the progress";
    EXPECT_EQ(owned(), owned_at_start);
    outcomes.insert(!progressed ? "not won" : coins == kStartCoins ? "won" : "won and paid");
  }
  EXPECT_GE(outcomes.size(), 2u) << "the kills all landed at one stage of the run";
}

}  // namespace
}  // namespace save_kill_test
