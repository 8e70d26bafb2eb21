// Every shop action that changes several stored values changes them in one commit: the coins
// paid and the item owned (and switched on), the old vehicle switched off and the new one on, the
// last video counted and the item it unlocks. A kill can then land before or after the action,
// never inside it. Commits are counted in the store's write-ahead log.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/prefs/player_prefs.h"
#include "tests/economy/shop_fixture.h"
#include "tests/engine/prefs/prefs_test_support.h"

namespace {

using engine::PlayerPrefs;
using Kavro::BallCommodity;
using Kavro::CarCommodity;
using shop_test::ShopTest;

// Every stored int, by key.
std::map<std::string, std::string> Stored(const std::filesystem::path& file) {
  std::map<std::string, std::string> out;
  for (const std::string& row : prefs_test::RawQuery(
           file, "SELECT key || '=' || quote(value) FROM prefs WHERE kind = 'int'")) {
    const auto eq = row.find('=');
    out[row.substr(0, eq)] = row.substr(eq + 1);
  }
  return out;
}

std::vector<std::string> Changed(const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& after) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : after)
    if (auto it = before.find(key); it == before.end() || it->second != value) keys.push_back(key);
  return keys;
}

TEST_F(ShopTest, EachShopActionIsOneCommitOrNone) {
  struct Case {
    const char* what;
    // Sets the stage and returns the action; the keys it must change, in key order.
    std::function<std::function<void()>(std::vector<std::string>&)> prepare;
  };
  const std::vector<Case> cases = {
      {"a ball skin bought with coins",
       [this](std::vector<std::string>& keys) {
         const int n = FindBall([](auto& b) { return b.price > 1 && b.needADSCount == 0; });
         SetCoins(Ball(n)->price + 3);
         const std::string s = std::to_string(n);
         keys = {"BallStar" + s, "BallState" + s, "CoinNuber"};
         return std::function<void()>([this, n] { Ball(n)->BuyTheBall(); });
       }},
      {"a vehicle bought with coins",
       [this](std::vector<std::string>& keys) {
         const int n = FindCar([](auto& c) { return c.price > 1 && !c.is_Rare; });
         SetCoins(Car(n)->price);
         const std::string s = std::to_string(n);
         keys = {"CarStar0", "CarStar" + s, "CarState" + s, "CoinNuber"};
         return std::function<void()>([this, n] { Car(n)->BuyTheCar(); });
       }},
      {"the last video of a ball skin",
       [this](std::vector<std::string>& keys) {
         const int n = FindBall([](auto& b) { return b.needADSCount > 1; });
         BallCommodity* ball = Ball(n);
         SetCoins(10);  // a video unlock pays nothing
         while (ball->needADSCount > 1) ball->VideoFinished(true);
         const std::string s = std::to_string(n);
         keys = {"BallStar" + s, "BallState" + s, "needADSCount" + s};
         return std::function<void()>([ball] { ball->VideoFinished(true); });
       }},
      {"the last video of a vehicle",
       [this](std::vector<std::string>& keys) {
         const int n = FindCar([](auto& c) { return c.needADSCount > 1; });
         CarCommodity* car = Car(n);
         SetCoins(10);
         while (car->needADSCount > 1) car->VideoFinished(true);
         const std::string s = std::to_string(n);
         keys = {"CarStar0", "CarStar" + s, "CarState" + s, "needADSCountCar" + s};
         return std::function<void()>([car] { car->VideoFinished(true); });
       }},
      {"a ball skin the coins do not cover",
       [this](std::vector<std::string>& keys) {
         const int n = FindBall([](auto& b) { return b.price > 1 && b.needADSCount == 0; });
         SetCoins(Ball(n)->price - 1);
         keys = {};
         return std::function<void()>([this, n] { Ball(n)->BuyTheBall(); });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerPrefs::DeleteAll();  // a first start for every case
    StartLevel();
    std::vector<std::string> keys;
    const std::function<void()> action = c.prepare(keys);
    const auto before = Stored(prefsFile_);
    const int commits = prefs_test::CommitsInLog(prefsFile_);
    action();
    EXPECT_EQ(prefs_test::CommitsInLog(prefsFile_) - commits, keys.empty() ? 0 : 1);
    EXPECT_EQ(Changed(before, Stored(prefsFile_)), keys);
    EXPECT_TRUE(PlayerPrefs::Status().saved());
  }
}

}  // namespace
