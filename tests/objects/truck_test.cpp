// The truck: the goal fixed half a second after play, the counter down to "Nice", bonus coins,
// the failure watch, sinking, parking, driving off and the level-complete request.
#include <gtest/gtest.h>

#include "app/type_factory.h"
#include "engine/render/particle_system.h"
#include "game/session/session_state.h"
#include "objects/label_text.h"
#include "tests/objects/run_fixture.h"

namespace run_test {
namespace {

using Kavro::Truck;

// These tests play the truck's part of a level in simulated time. A test builds the scene, adds
// its balls, starts play, steps the engine with Seconds and makes balls arrive, then reads the
// truck's fields and the requests the stub HUD counted. Balls must be added before play starts if
// they are to raise the goal, which is fixed about half a second later. Tests that need the goal
// therefore wait 0.6 s before the first arrival.
class TruckTest : public RunTest {
 protected:
  // Looks at the truck's direct children by name, so a second dust effect raises the count instead
  // of hiding behind the first.
  int DustCount() const {
    int n = 0;
    for (const auto& child : truckObj_->children())
      if (child->name() == Truck::kDustResource) ++n;
    return n;
  }
};

// The goal is trunc(0.65 x balls) + 2. One ball gives trunc(0.65) + 2 = 2, ten give trunc(6.5) + 2
// = 8, and an empty level still asks for 2.
TEST_F(TruckTest, GoalIsSixtyFivePercentOfTheBallsInPlayPlusTwo) {
  struct Case {
    int balls, goal;
  };
  for (const Case c : {Case{0, 2}, Case{1, 2}, Case{2, 3}, Case{10, 8}, Case{20, 15}, Case{40, 28},
                       Case{100, 67}}) {
    SCOPED_TRACE(c.balls);
    // A new engine for each case keeps the last case's balls out of the count. The type registry
    // belongs to the engine, so the types are registered again; flow_ belongs to the fixture and
    // is set back by hand.
    eng_ = std::make_unique<engine::Engine>();
    auto& t = eng_->types();
    kavro_app::RegisterAllTypes(t);
    t.Register<StubPlayHud>("UIMANager");
    flow_.current = Kavro::GameState::loading;
    BuildLevel();
    if (c.balls > 0) AddGroup("Group", {-60, 40, 0}, c.balls);
    StartPlay();
    EXPECT_EQ(truck_->ui_BallCount, 0);
    // The checks at 0.45 s and 0.55 s bracket the half second at which the goal is fixed.
    Seconds(0.45f);
    EXPECT_EQ(truck_->ui_BallCount, 0) << "fixed too early";
    EXPECT_EQ(truck_->counterText, "");
    Seconds(0.1f);
    EXPECT_EQ(truck_->ui_BallCount, c.goal);
    EXPECT_EQ(truck_->counterText, std::to_string(c.goal));
    ASSERT_TRUE(truck_->text_BallCount);
    EXPECT_EQ(truck_->text_BallCount->text, std::to_string(c.goal));
  }
}

TEST_F(TruckTest, TwentyBallsCountDownFromFifteenToNice) {
  BuildLevel();
  AddGroup("Group", {-60, 40, 0}, 20);
  StartPlay();
  Seconds(0.6f);
  ASSERT_EQ(truck_->counterText, "15");
  std::vector<std::string> shown;
  for (int k = 0; k < 15; ++k) {
    Arrive();
    shown.push_back(truck_->counterText);
  }
  std::vector<std::string> expected;
  // The text is read after each arrival, so the list starts at 14, and the fifteenth arrival shows
  // "Nice" where 0 would stand.
  for (int n = 14; n >= 1; --n) expected.push_back(std::to_string(n));
  expected.push_back("Nice");
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(truck_->nowWin);
  // The ball that completes the goal is not a bonus ball; only those after it earn coins.
  EXPECT_EQ(truck_->getCoin, 0);
  EXPECT_EQ(truck_->ballcount, 15);
}

TEST_F(TruckTest, ArrivalsBeforeTheGoalIsFixedOnlyCountTowardsTheTotal) {
  BuildLevel();
  AddGroup("Group", {-60, 40, 0}, 2);
  StartPlay();
  // At 0.2 s the goal is still open, so these arrivals have no counter to lower.
  Seconds(0.2f);
  const float startY = truck_->pos.y;
  Arrive();
  Arrive();
  EXPECT_EQ(truck_->ui_BallCount, 0);
  EXPECT_EQ(truck_->counterText, "");
  EXPECT_EQ(truck_->ballcount, 2);
  EXPECT_EQ(haptics_.lightImpacts, 1);  // every second arrival
  // Two arrivals reach the two balls in play: the truck's target goes down by one.
  EXPECT_FLOAT_EQ(truck_->pos.y, startY - 1);
  // 0.2 s + 0.4 s passes the half-second mark.
  Seconds(0.4f);
  EXPECT_EQ(truck_->counterText, "3");  // trunc(1.3) + 2, untouched by the early arrivals
}

TEST_F(TruckTest, BonusBallsPayGoldDegreeCoinsTimesTheVehicleReward) {
  BuildLevel();
  StartPlay();
  Seconds(0.6f);
  ASSERT_EQ(truck_->ui_BallCount, 2);
  Arrive();
  Arrive();
  ASSERT_EQ(truck_->counterText, "Nice");
  ASSERT_TRUE(truck_->text_Coin);
  // The label's parent is the panel that is switched on, and it must stay hidden until the first
  // ball beyond the goal.
  engine::GameObject* coinPanel = truck_->text_Coin->gameObject().parent();
  EXPECT_FALSE(coinPanel->activeSelf());

  Arrive();
  EXPECT_EQ(truck_->getCoin, 1);
  EXPECT_TRUE(coinPanel->activeSelf());
  EXPECT_EQ(truck_->text_Coin->text, "4");
  EXPECT_EQ(hud()->coins, "4");
  EXPECT_EQ(hud()->adsCoins, "4\u00d74");
  Arrive();
  EXPECT_EQ(truck_->text_Coin->text, "8");
  EXPECT_EQ(hud()->coins, "8");
  EXPECT_EQ(hud()->adsCoins, "8\u00d74");
  EXPECT_EQ(truck_->counterText, "Nice");

  // The new reward applies to the whole bonus total, not just the next ball: 8 + 6 would give 14,
  // not 18.
  Kavro::SessionState::Current().vehicleReward = 1.5f;
  Arrive();
  EXPECT_EQ(hud()->coins, "18");  // trunc(1.5 x 3 x 4)
}

// Silence counts as failure only after two arrivals, and each arrival starts the ten seconds
// again. In the second case the last ball comes at 1 s and the run ends at 12 s, which leaves 11 s
// of silence. In the third no gap is longer than 8 s.
TEST_F(TruckTest, FailureWatchNeedsTwoArrivalsAndRestartsOnEveryArrival) {
  struct Case {
    const char* name;
    // Must be in ascending order, since the loop advances by the difference to the previous time.
    std::vector<float> arrivals;  // seconds after the goal is fixed
    float runFor;
    bool fails;
  };
  const Case cases[] = {
      {"one arrival then silence", {0.5f}, 14, false},
      {"two arrivals then silence", {0.5f, 1.0f}, 12, true},
      {"arrivals every 8 s", {0.5f, 1.0f, 9.0f, 17.0f, 25.0f}, 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng_ = std::make_unique<engine::Engine>();
    auto& t = eng_->types();
    kavro_app::RegisterAllTypes(t);
    t.Register<StubPlayHud>("UIMANager");
    flow_.current = Kavro::GameState::loading;
    BuildLevel();
    // Twenty balls make the goal 15, so even five arrivals cannot win and the complete count must
    // stay 0.
    AddGroup("Group", {-60, 40, 0}, 20);
    StartPlay();
    Seconds(0.6f);
    float clock = 0;
    for (float at : c.arrivals) {
      Seconds(at - clock);
      clock = at;
      Arrive();
    }
    Seconds(c.runFor - clock);
    EXPECT_EQ(hud()->oc > 0, c.fails) << "failed_Time " << truck_->failed_Time;
    EXPECT_EQ(hud()->lc, 0);
  }
}

TEST_F(TruckTest, LostLevelAsksForTheFailedPanelHalfASecondAfterTenSeconds) {
  BuildLevel();
  AddGroup("Group", {-60, 40, 0}, 20);
  StartPlay();
  Seconds(0.6f);
  Arrive();
  Arrive();
  // The watch has passed its limit here but the request follows half a second later: none at 10.2
  // s, made by 10.7 s.
  Seconds(10.2f);
  EXPECT_EQ(hud()->oc, 0);
  EXPECT_GT(truck_->failed_Time, 10.0f);
  Seconds(0.5f);
  EXPECT_GT(hud()->oc, 0);
}

TEST_F(TruckTest, WonTruckSinksParksDrivesOffAndAsksForTheCompletePanelOnce) {
  BuildLevel();
  auto* confetti = eng().CreateObject("Confetti Cannon Ribbon - Diamonds", &cam_->transform());
  auto* effect = confetti->AddComponent<engine::ParticleSystem>();
  // With automatic play off, a playing effect later on can only have been started during the run.
  effect->playOnAwake = false;
  effect->loop = false;
  StartPlay();
  EXPECT_FLOAT_EQ(truckObj_->transform().position().y, Truck::kStartHeight);
  Seconds(0.6f);
  Arrive();
  Arrive();
  ASSERT_TRUE(truck_->nowWin);
  // 0.3 s at 1.5 units per second is 0.45 units, so the truck is caught between its start and park
  // heights.
  Seconds(0.3f);
  EXPECT_LT(truckObj_->transform().position().y, Truck::kStartHeight);
  EXPECT_GT(truckObj_->transform().position().y, Truck::kParkHeight);
  Seconds(1.0f);  // 1 unit at 1.5 per second
  EXPECT_FLOAT_EQ(truckObj_->transform().position().y, Truck::kParkHeight - 0.1f);
  EXPECT_FALSE(truck_->moveforward);
  EXPECT_EQ(truckObj_->transform().Find("BASE"), nullptr) << "the base stays behind";
  EXPECT_EQ(DustCount(), 0) << "no dust while the truck stands";
  // This is 3.4 s after the win: the drive has begun, but the complete request is still to come
  // within the next 0.6 s.
  Seconds(2.1f);
  EXPECT_TRUE(truck_->moveforward);
  EXPECT_TRUE(effect->isPlaying());
  ASSERT_EQ(DustCount(), 1);
  auto* dust = truckObj_->transform().Find(Truck::kDustResource);
  ASSERT_NE(dust, nullptr);
  auto* puffs = dust->gameObject().GetComponent<engine::ParticleSystem>();
  ASSERT_NE(puffs, nullptr);
  EXPECT_TRUE(puffs->isPlaying());
  EXPECT_EQ(hud()->lc, 0);
  Seconds(0.6f);
  EXPECT_EQ(hud()->lc, 1);
  // The long wait shows that the request is not repeated and lets the truck reach its end
  // position.
  Seconds(4.0f);
  EXPECT_EQ(hud()->lc, 1);
  EXPECT_EQ(hud()->oc, 0);
  EXPECT_FLOAT_EQ(truckObj_->transform().position().x, Truck::kDriveOffX);
  EXPECT_EQ(DustCount(), 1) << "one dust effect for the whole drive";
}

TEST_F(TruckTest, NoCompleteRequestWhileTheTapToPlayOverlayShows) {
  BuildLevel();
  Step();
  // Play never started through the overlay: it still shows.
  ASSERT_TRUE(hud()->fadeShowing());
  // Called directly, so the goal is fixed while the overlay is still up.
  truck_->StartBallCount();
  Seconds(0.6f);
  Arrive();
  Arrive();
  // Longer than the 4 s within which a won level otherwise makes its request.
  Seconds(5.0f);
  EXPECT_TRUE(truck_->moveforward);
  EXPECT_EQ(truck_->i, 1);
  EXPECT_EQ(hud()->lc, 0);
}

TEST_F(TruckTest, OnlySandBallsDroppingIntoTheCatchAreaCountAndGoAfterwards) {
  BuildLevel();
  StartPlay();
  Seconds(0.6f);
  const engine::Vec3 above = truckObj_->transform().position() + engine::Vec3{0, 6, 0};
  // The Ref tests false once its object is destroyed, so the balls can be checked after removal.
  engine::Ref<engine::GameObject> plain = Spawn("PlainBall", above + engine::Vec3{-2, 0, 0});
  engine::Ref<engine::GameObject> sand = Spawn("SandBall", above + engine::Vec3{2, 0, 0});
  // The limit of 120 steps makes a ball that never arrives fail the assertion below instead of
  // hanging the test.
  int frames = 0;
  while (truck_->ballcount == 0 && frames++ < 120) Step();
  ASSERT_EQ(truck_->ballcount, 1);
  // No ball was in play when the goal was fixed: 2, and balls made later do not change it.
  EXPECT_EQ(truck_->ui_BallCount, 1);
  EXPECT_EQ(truck_->counterText, "1");
  EXPECT_EQ(truck_->ballsInPlay(), 1);  // the plain ball has no colour behaviour: not in play
  // The checks at 0.5 s and 0.8 s bracket the removal delay.
  Seconds(0.5f);
  EXPECT_TRUE(sand);
  Seconds(0.3f);
  EXPECT_FALSE(sand) << "an arrived sand ball is gone 0.65 s later";
  Seconds(1.0f);
  EXPECT_TRUE(plain);
  EXPECT_EQ(truck_->ballcount, 1);
}

}  // namespace
}  // namespace run_test
