// The ball and vehicle shop on the game's own catalogue and panels: first start, switching skins,
// buying with coins, video and level unlocks, vehicles on the truck and their reward factor.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/graphic.h"
#include "game/session/session_state.h"
#include "modes/sand_ball/sand_ball.h"
#include "tests/economy/shop_fixture.h"

namespace shop_test {
namespace {

using engine::PlayerPrefs;
using Kavro::BallCommodity;
using Kavro::CarCommodity;

TEST_F(ShopTest, CatalogueFillsThePanelsInShopOrder) {
  StartLevel();
  // These are lower bounds, so the catalogue may grow without touching the test. Ball(n) and
  // Car(n) go by position, and the store keys used below ("BallState" + n and the like) carry the
  // same n, which is why myCount has to equal the position.
  EXPECT_GE(BallCount(), 16);
  EXPECT_GE(CarCount(), 5);
  for (int n = 0; n < BallCount(); ++n) {
    EXPECT_EQ(Ball(n)->myCount, n);
    EXPECT_FALSE(Ball(n)->nowMat.empty()) << "ball " << n << " has no material";
    EXPECT_NE(Ball(n)->nowMesh, nullptr);
  }
  for (int n = 0; n < CarCount(); ++n) EXPECT_FALSE(Car(n)->modelName.empty());
  // Some of each way to get one.
  EXPECT_GE(FindBall([](auto& b) { return b.price > 1; }), 0);
  EXPECT_GE(FindBall([](auto& b) { return b.needADSCount > 0; }), 0);
  // A price of 1 marks a skin unlocked by level, not one costing a single coin, so filters for
  // coin prices ask for more than 1. FindBall returns -1 when nothing matches, hence the
  // comparison with 0.
  EXPECT_GE(FindBall([](auto& b) { return b.price == 1; }), 0);
  EXPECT_GE(FindBall([](auto& b) { return b.is_Rare; }), 0);
  EXPECT_GE(FindCar([](auto& c) { return c.is_Rare; }), 0);
}

TEST_F(ShopTest, FirstStartOwnsThreeBallsAndTheFirstVehicle) {
  StartLevel();
  for (int n = 0; n < BallCount(); ++n) {
    const bool first = n < 3;
    EXPECT_EQ(Ball(n)->owned(), first) << n;
    EXPECT_EQ(Ball(n)->switchedOn, first ? 1 : 0) << n;
    // The default of -1 tells a stored 0 from a row that was never written: the first start has to
    // save a state for the locked balls too.
    EXPECT_EQ(PlayerPrefs::GetInt("BallState" + std::to_string(n), -1), first ? 1 : 0) << n;
    EXPECT_EQ(PlayerPrefs::GetInt("BallStar" + std::to_string(n), -1), first ? 1 : 0) << n;
  }
  EXPECT_EQ(hud->switchedOnSkins.size(), 3u);
  EXPECT_EQ(Ball(0)->priceUI->text, "UNLOCK");

  EXPECT_TRUE(Car(0)->owned());
  EXPECT_EQ(Car(0)->switchedOn, 1);
  EXPECT_EQ(shelf()->currentVehicle.get(), Car(0));
  EXPECT_EQ(PlayerPrefs::GetInt("CarStar0", -1), 1);
  for (int n = 1; n < CarCount(); ++n) EXPECT_FALSE(Car(n)->owned());
  // substr(9) drops the first nine characters of modelName, as many as "vehicles/" has, leaving
  // the bare name that TruckModels() collects. Comparing whole vectors also proves that no second
  // model sits on the truck.
  EXPECT_EQ(TruckModels(), std::vector<std::string>{Car(0)->modelName.substr(9)});
  EXPECT_FLOAT_EQ(Kavro::SessionState::Current().vehicleReward, Car(0)->car_Reward);
  // The reward label is found by its position, the fourth child of the entry, so reordering the
  // children in the entry's template breaks this lookup.
  auto* rewardLabel = Car(0)->transform().GetChild(3)->gameObject().GetComponent<engine::Text>();
  EXPECT_EQ(rewardLabel->text, "Reward x1");

  // The locked entries say how to get them.
  const int video = FindBall([](auto& b) { return b.needADSCount > 0; });
  EXPECT_EQ(Ball(video)->priceUI->text, std::to_string(Ball(video)->needADSCount));
  const int coins = FindBall([](auto& b) { return b.price > 1 && b.needADSCount == 0; });
  EXPECT_EQ(Ball(coins)->priceUI->text, std::to_string(Ball(coins)->price));
  const int rare = FindBall([](auto& b) { return b.is_Rare; });
  EXPECT_EQ(Ball(rare)->priceUI->text, "Rare");
  // Counting, rather than finding, also catches an entry that was put on the rare list twice.
  EXPECT_EQ(std::count(shelf()->myAllBallRare.begin(), shelf()->myAllBallRare.end(), Ball(rare)),
            1);
  EXPECT_FALSE(shelf()->myAllCarRare.empty());
}

TEST_F(ShopTest, SwitchingSkinsKeepsTheLastOneOn) {
  StartLevel();
  // A tap on an owned skin toggles it. The start has skins 0, 1 and 2 on; these two taps leave
  // only skin 2, whose own tap must then be refused, since at least one skin has to stay on.
  Ball(0)->BuyTheBall();
  Ball(1)->BuyTheBall();
  EXPECT_EQ(hud->switchedOnSkins.size(), 1u);
  EXPECT_EQ(PlayerPrefs::GetInt("BallStar1"), 0);
  Ball(2)->BuyTheBall();  // the only one left on
  EXPECT_EQ(Ball(2)->switchedOn, 1);
  ASSERT_EQ(hud->switchedOnSkins.size(), 1u);
  EXPECT_EQ(hud->switchedOnSkins[0].get(), Ball(2));
  Ball(0)->BuyTheBall();  // back on
  EXPECT_EQ(hud->switchedOnSkins.size(), 2u);

  // The choice survives a restart, and sand balls wear only switched-on skins.
  Restart();
  // Restart() destroyed the engine with its entries and HUD, so the level must be started before
  // Ball() or hud is used again. The switches checked below can then only have come from the store
  // file.
  StartLevel();
  EXPECT_EQ(Ball(0)->switchedOn, 1);
  EXPECT_EQ(Ball(1)->switchedOn, 0);
  EXPECT_EQ(hud->switchedOnSkins.size(), 2u);
  // One ball could wear a permitted skin by luck. If the pick ignored the switches and chose
  // evenly among the three owned skins, twenty balls would all miss skin 1 only about 0.03 % of
  // the time.
  for (int k = 0; k < 20; ++k) {
    const engine::GameObject* tpl = eng_->resources().LoadTemplate("SandBall");
    auto* ball = eng_->Instantiate(*tpl);
    auto mat = ball->GetComponent<Kavro::SandBall>()->ballMat;
    EXPECT_TRUE(mat == Ball(0)->nowMat[0] || mat == Ball(2)->nowMat[0]);
  }
}

TEST_F(ShopTest, CoinPurchaseDebitsOnlyWhenTheBalanceCovers) {
  StartLevel();
  const int n = FindBall([](auto& b) { return b.price > 1 && b.needADSCount == 0 && !b.is_Rare; });
  // Stops the test when no entry fits, so that -1 never reaches Ball() as an index.
  ASSERT_GE(n, 0);
  BallCommodity* ball = Ball(n);
  // One coin short is the closest balance that must still be refused; the refusal may neither
  // debit the purse nor mark the ball as owned in the store.
  SetCoins(ball->price - 1);
  ball->BuyTheBall();
  EXPECT_FALSE(ball->owned());
  EXPECT_EQ(Coins(), ball->price - 1);
  EXPECT_EQ(PlayerPrefs::GetInt("BallState" + std::to_string(n)), 0);

  // Five coins over the price, so the remainder tells a proper debit from a purse simply emptied.
  SetCoins(ball->price + 5);
  ball->BuyTheBall();
  EXPECT_TRUE(ball->owned());
  EXPECT_EQ(ball->switchedOn, 1);
  EXPECT_EQ(Coins(), 5);
  EXPECT_EQ(PlayerPrefs::GetInt("BallState" + std::to_string(n)), 1);
  EXPECT_EQ(ball->priceUI->text, "UNLOCK");
  EXPECT_FALSE(ball->priceUI->gameObject().parent()->activeSelf());
  // Tapping an owned skin never charges again.
  ball->BuyTheBall();
  EXPECT_EQ(Coins(), 5);
}

TEST_F(ShopTest, ItemsThatCoinsCannotBuy) {
  StartLevel();
  // More than enough coins, so a refusal below comes from the kind of item and not from the
  // balance, which must be untouched after all the taps.
  SetCoins(100000);
  const int rare = FindBall([](auto& b) { return b.is_Rare && b.price < 0; });
  const int level = FindBall([](auto& b) { return b.price == 1; });
  const int video = FindBall([](auto& b) { return b.needADSCount > 0; });
  for (int n : {rare, level, video}) {
    ASSERT_GE(n, 0);
    Ball(n)->BuyTheBall();
    EXPECT_FALSE(Ball(n)->owned()) << n;
  }
  const int rareCar = FindCar([](auto& c) { return c.is_Rare && c.price < 0; });
  Car(rareCar)->BuyTheCar();
  EXPECT_FALSE(Car(rareCar)->owned());
  EXPECT_EQ(Coins(), 100000);
}

// The coin beside a locked entry's figure says the figure is coins: a rare entry, the videos
// still to watch and the level to reach show none.
TEST_F(ShopTest, OnlyAPriceInCoinsWearsTheCoin) {
  StartLevel();
  // Gives false both for a hidden coin and for a tag without a child named "Coin". The cases that
  // expect true are what prove the lookup finds a real coin.
  auto coin_shown = [](const engine::Ref<engine::Text>& price) {
    engine::GameObject* tag = price ? price->gameObject().parent() : nullptr;
    engine::Transform* coin = tag ? tag->transform().Find("Coin") : nullptr;
    return coin && coin->gameObject().activeSelf();
  };
  struct Case {
    const char* what;
    int ball;
    bool coin;
  } cases[] = {
      {"coins", FindBall([](auto& b) { return b.price > 1 && !b.is_Rare && b.needADSCount == 0; }),
       true},
      {"rare", FindBall([](auto& b) { return b.is_Rare; }), false},
      {"videos", FindBall([](auto& b) { return b.needADSCount > 0; }), false},
      {"a level", FindBall([](auto& b) { return b.price == 1; }), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_GE(c.ball, 0);
    // The first three balls are owned from the start and FindBall could land on one of them; the
    // rule under test is about locked entries.
    ASSERT_FALSE(Ball(c.ball)->owned());
    EXPECT_EQ(coin_shown(Ball(c.ball)->priceUI), c.coin);
  }
  const int videoCar = FindCar([](auto& c) { return c.needADSCount > 0; });
  const int coinCar =
      FindCar([](auto& c) { return c.price > 0 && !c.is_Rare && c.needADSCount == 0; });
  ASSERT_GE(videoCar, 0);
  ASSERT_GE(coinCar, 0);
  EXPECT_FALSE(coin_shown(Car(videoCar)->priceUI));
  EXPECT_TRUE(coin_shown(Car(coinCar)->priceUI));
}

TEST_F(ShopTest, APriceZeroSkinIsBoughtAtOnceForNothing) {
  StartLevel();
  SetCoins(0);
  const int n = FindBall([](auto& b) { return !b.owned() && b.price > 1 && !b.is_Rare; });
  Ball(n)->price = 0;  // as the wheel and the daily reward grant it
  Ball(n)->BuyTheBall();
  EXPECT_TRUE(Ball(n)->owned());
  EXPECT_EQ(Ball(n)->switchedOn, 1);
  EXPECT_EQ(Coins(), 0);
  // The three skins of the first start plus this one: a granted skin is switched on at once.
  EXPECT_EQ(hud->switchedOnSkins.size(), 4u);
}

TEST_F(ShopTest, ARareGrantLeavesTheRareList) {
  StartLevel();
  const int n = FindBall([](auto& b) { return b.is_Rare; });
  const size_t before = shelf()->myAllBallRare.size();
  // With a price of 0 the same tap that is refused for a rare entry goes through, and the entry
  // must leave the list of rares still to be had.
  Ball(n)->price = 0;
  Ball(n)->BuyTheBall();
  EXPECT_TRUE(Ball(n)->owned());
  EXPECT_EQ(shelf()->myAllBallRare.size(), before - 1);
  Restart();
  StartLevel();
  // n is still valid because it is a position in the shop, but Ball(n) is now a new object. The
  // rebuilt rare list has to leave out what the store says is owned.
  EXPECT_TRUE(Ball(n)->owned());
  EXPECT_EQ(shelf()->myAllBallRare.size(), before - 1);
}

TEST_F(ShopTest, ThreeVideoSkinUnlocksOnTheThirdCompletedVideo) {
  StartLevel();
  const int n = FindBall([](auto& b) { return b.needADSCount == 3; });
  ASSERT_GE(n, 0);
  const std::string key = "needADSCount" + std::to_string(n);
  EXPECT_EQ(PlayerPrefs::GetInt(key), 3);
  // The count goes 3, 2, stays at 2 for the unfinished video, then 1. Each finished video is
  // saved, so progress outlives the restart below.
  Ball(n)->VideoFinished(true);
  Ball(n)->VideoFinished(false);  // not watched to the end: no progress
  Ball(n)->VideoFinished(true);
  EXPECT_EQ(PlayerPrefs::GetInt(key), 1);
  EXPECT_EQ(Ball(n)->priceUI->text, "1");

  Restart();
  StartLevel();
  EXPECT_EQ(Ball(n)->needADSCount, 1);
  EXPECT_FALSE(Ball(n)->owned());
  EXPECT_EQ(Ball(n)->priceUI->text, "1");
  // The events vector belongs to the fixture and outlives Restart(), so it is emptied here to
  // compare exactly what the last video sends, order included.
  events.clear();
  Ball(n)->VideoFinished(true);
  EXPECT_TRUE(Ball(n)->owned());
  EXPECT_EQ(Ball(n)->switchedOn, 1);
  EXPECT_EQ(events,
            (std::vector<std::string>{"Get_Ball", "Re_Ads_loadok_unwatch", "Re_Ads_loadok"}));
  // A further video changes nothing, and the skin still switches off.
  Ball(n)->VideoFinished(true);
  // The count stops at 0 instead of going to -1.
  EXPECT_EQ(Ball(n)->needADSCount, 0);
  Ball(n)->BuyTheBall();
  EXPECT_EQ(Ball(n)->switchedOn, 0);
}

TEST_F(ShopTest, VideoButtonWithoutAnAdLayerGrantsNothing) {
  StartLevel();
  const int n = FindBall([](auto& b) { return b.needADSCount > 0; });
  const int need = Ball(n)->needADSCount;
  // The capture must exist before the call whose failure message it is to hold.
  engine::LogCapture log;
  Ball(n)->AdsGetBall();
  EXPECT_EQ(Ball(n)->needADSCount, need);
  EXPECT_TRUE(log.Contains("Show RewardvideoAd fail"));
  // Compared before the vehicle's button is tried, so that only the ball's event can be in the
  // list.
  EXPECT_EQ(events, std::vector<std::string>{"Re_Ads_loadfail"});
  const int car = FindCar([](auto& c) { return c.needADSCount > 0; });
  const int carNeed = Car(car)->needADSCount;
  Car(car)->AdsGetCar();
  EXPECT_EQ(Car(car)->needADSCount, carNeed);
  EXPECT_FALSE(Car(car)->owned());
}

TEST_F(ShopTest, LevelSkinShowsItsLevelAndUnlocksInALaterLevel) {
  StartLevel(1);
  const int n = FindBall([](auto& b) { return b.price == 1; });
  ASSERT_GE(n, 0);
  // Copied out because StartLevel() loads the scene afresh. The test goes on to build index level
  // + 2 and the fixture's scenes end at 30, so this level may be 28 at most.
  const int level = Ball(n)->finishLevel;
  EXPECT_EQ(Ball(n)->priceUI->text, "Level:" + std::to_string(level));
  StartLevel(level);  // reaching it is not enough
  EXPECT_FALSE(Ball(n)->owned());
  StartLevel(level + 1);
  EXPECT_TRUE(Ball(n)->owned());
  EXPECT_EQ(Ball(n)->switchedOn, 1);
  EXPECT_GE(std::count(hud->switchedOnSkins.begin(), hud->switchedOnSkins.end(), Ball(n)), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("BallState" + std::to_string(n)), 1);
  // Switched off by the player, it stays off at later starts.
  Ball(n)->BuyTheBall();
  // The unlock condition holds here too, so granting the skin again at each start would switch it
  // back on; the saved choice has to win.
  StartLevel(level + 2);
  EXPECT_TRUE(Ball(n)->owned());
  EXPECT_EQ(Ball(n)->switchedOn, 0);
}

TEST_F(ShopTest, BuyingAVehicleReplacesTheModelAndTheAward) {
  StartLevel();
  const int n = FindCar([](auto& c) { return c.price > 1 && !c.is_Rare; });
  ASSERT_GE(n, 0);
  CarCommodity* car = Car(n);
  // Exactly the price: an equal balance is enough, and nothing is left over.
  SetCoins(car->price);
  car->BuyTheCar();
  EXPECT_TRUE(car->owned());
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(shelf()->currentVehicle.get(), car);
  EXPECT_EQ(Car(0)->switchedOn, 0);
  EXPECT_EQ(PlayerPrefs::GetInt("CarStar0"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("CarStar" + std::to_string(n)), 1);
  EXPECT_EQ(TruckModels(), std::vector<std::string>{car->modelName.substr(9)});
  // Were the two factors equal, the next check would pass even if the purchase never updated the
  // session.
  EXPECT_NE(car->car_Reward, Car(0)->car_Reward);
  EXPECT_FLOAT_EQ(Kavro::SessionState::Current().vehicleReward, car->car_Reward);
  EXPECT_NE(std::find(events.begin(), events.end(), "BuyTheCar"), events.end());

  // The next level starts with it; switching back costs nothing.
  Restart();
  StartLevel(2);
  EXPECT_EQ(TruckModels(), std::vector<std::string>{Car(n)->modelName.substr(9)});
  // Restart() put the factor back to 1, so this value must have been applied again from the saved
  // vehicle. The pointer car died with the old engine, hence Car(n).
  EXPECT_FLOAT_EQ(Kavro::SessionState::Current().vehicleReward, Car(n)->car_Reward);
  Car(0)->BuyTheCar();
  EXPECT_EQ(TruckModels(), std::vector<std::string>{Car(0)->modelName.substr(9)});
  EXPECT_FLOAT_EQ(Kavro::SessionState::Current().vehicleReward, Car(0)->car_Reward);
  EXPECT_EQ(Coins(), 0);
}

TEST_F(ShopTest, VideoVehicleCountsDownAndBecomesCurrent) {
  StartLevel();
  const int n = FindCar([](auto& c) { return c.needADSCount > 1; });
  ASSERT_GE(n, 0);
  const int need = Car(n)->needADSCount;
  // Runs need - 1 times: with 3 videos needed, k takes 1 and 2 and one video remains. The filter
  // asks for more than 1 so that at least one video falls short of the unlock.
  for (int k = 1; k < need; ++k) Car(n)->VideoFinished(true);
  EXPECT_FALSE(Car(n)->owned());
  // Vehicles count under their own key prefix, so ball n and vehicle n do not share a row.
  EXPECT_EQ(PlayerPrefs::GetInt("needADSCountCar" + std::to_string(n)), 1);
  EXPECT_NE(std::find(events.begin(), events.end(), "Re_Ads_watch"), events.end());
  Car(n)->VideoFinished(true);
  EXPECT_TRUE(Car(n)->owned());
  EXPECT_EQ(shelf()->currentVehicle.get(), Car(n));
}

}  // namespace
}  // namespace shop_test
