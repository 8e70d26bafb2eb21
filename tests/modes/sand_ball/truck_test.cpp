// The truck: the goal fixed half a second after play, the counter down to "Nice", bonus coins,
// the failure watch, sinking, parking, driving off and the level-complete request.
#include <gtest/gtest.h>

#include "app/type_factory.h"
#include "engine/render/particle_system.h"
#include "game/session/session_state.h"
#include "screens/label_text.h"
#include "screens/level_award.h"
#include "tests/modes/sand_ball/run_fixture.h"

namespace run_test {
namespace {

using Kavro::Truck;

class TruckTest : public RunTest {
 protected:
  int DustCount() const {
    int n = 0;
    for (const auto& child : truckObj_->children())
      if (child->name() == Truck::kDustResource) ++n;
    return n;
  }
};

TEST_F(TruckTest, GoalIsSixtyFivePercentOfTheBallsInPlayPlusTwo) {
  struct Case {
    int balls, goal;
  };
  for (const Case c : {Case{0, 2}, Case{1, 2}, Case{2, 3}, Case{10, 8}, Case{20, 15}, Case{40, 28},
                       Case{100, 67}}) {
    SCOPED_TRACE(c.balls);
    eng_ = std::make_unique<engine::Engine>();
    auto& t = eng_->types();
    kavro_app::RegisterAllTypes(t);
    t.Register<StubPlayHud>("UIMANager");
    flow_.current = Kavro::GameState::loading;
    BuildLevel();
    if (c.balls > 0) AddGroup("Group", {-60, 40, 0}, c.balls);
    StartPlay();
    EXPECT_EQ(truck_->rules()->stillNeeded(), 0);
    Seconds(0.45f);
    EXPECT_EQ(truck_->rules()->stillNeeded(), 0) << "fixed too early";
    EXPECT_EQ(truck_->counterText, "");
    Seconds(0.1f);
    EXPECT_EQ(truck_->rules()->stillNeeded(), c.goal);
    EXPECT_EQ(truck_->counterText, std::to_string(c.goal));
    ASSERT_TRUE(truck_->counterLabel);
    EXPECT_EQ(truck_->counterLabel->text, std::to_string(c.goal));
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
  for (int n = 14; n >= 1; --n) expected.push_back(std::to_string(n));
  expected.push_back("Nice");
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(truck_->loaded);
  EXPECT_EQ(truck_->rules()->bonusBalls(), 0);
  EXPECT_EQ(truck_->rules()->delivered(), 15);
}

TEST_F(TruckTest, ArrivalsBeforeTheGoalIsFixedOnlyCountTowardsTheTotal) {
  BuildLevel();
  AddGroup("Group", {-60, 40, 0}, 2);
  StartPlay();
  Seconds(0.2f);
  const float startY = truck_->heading.y;
  Arrive();
  Arrive();
  EXPECT_EQ(truck_->rules()->stillNeeded(), 0);
  EXPECT_EQ(truck_->counterText, "");
  EXPECT_EQ(truck_->rules()->delivered(), 2);
  EXPECT_EQ(haptics_.lightImpacts, 1);  // every second arrival
  // Two arrivals reach the two balls in play: the load sinks the truck, but not to where it
  // parks, since the goal is not met.
  EXPECT_FLOAT_EQ(truck_->heading.y, Kavro::Truck::kLowestUnparked);
  EXPECT_GT(truck_->heading.y, startY - 1);
  Seconds(0.4f);
  EXPECT_EQ(truck_->counterText, "3");  // trunc(1.3) + 2, untouched by the early arrivals
}

// The truck shows the level's award as the bonus balls arrive: the figure next pays.
TEST_F(TruckTest, BonusBallsShowTheLevelAwardTimesTheVehicleReward) {
  BuildLevel();
  StartPlay();
  Seconds(0.6f);
  ASSERT_EQ(truck_->rules()->stillNeeded(), 2);
  Arrive();
  Arrive();
  ASSERT_EQ(truck_->counterText, "Nice");
  ASSERT_TRUE(truck_->coinLabel);
  engine::GameObject* coinPanel = truck_->coinLabel->gameObject().parent();
  EXPECT_FALSE(coinPanel->activeSelf());

  Arrive();
  EXPECT_EQ(truck_->rules()->bonusBalls(), 1);
  EXPECT_TRUE(coinPanel->activeSelf());
  EXPECT_EQ(truck_->coinLabel->text, "8");
  EXPECT_EQ(hud()->coins, "8");
  Arrive();
  EXPECT_EQ(truck_->coinLabel->text, "16");
  EXPECT_EQ(hud()->coins, "16");
  EXPECT_EQ(truck_->counterText, "Nice");

  Kavro::SessionState::Current().vehicleReward = 1.5f;
  Arrive();
  EXPECT_EQ(hud()->coins, "36");  // trunc(1.5 x 3 x 8)
  EXPECT_EQ(truck_->coinLabel->text, std::to_string(Kavro::LevelAward::Coins(3, 1.5f)));
}

// A level always ends: with balls the player can still free the level waits for the player
// until two balls arrived (then the 10 s clock from the last arrival applies as it always did);
// with no ball that can still reach the truck it is lost within a few seconds, and with fewer
// balls left in the world than the goal still needs, at once.
TEST_F(TruckTest, FailureWatchEndsEveryLevelThatCannotBeWonAndWaitsForThePlayerOtherwise) {
  using Kavro::OutcomeReason;
  enum class Balls { fallOutOfTheWorld, restOnSoilAbove, restOnStoneAbove, restBelowTheTruck };
  struct Case {
    const char* name;
    Balls balls;
    std::vector<float> arrivals;  // seconds after the goal is fixed
    float runFor;
    OutcomeReason ends;  // none: still running at the end
    float endsBefore;    // the lost outcome is raised by then
    int resting = 20;    // balls on the ledge
  };
  const Case cases[] = {
      {"every ball leaves the world",
       Balls::fallOutOfTheWorld,
       {},
       30,
       OutcomeReason::noBallCanReach,
       9},
      {"one arrival, then every ball left",
       Balls::fallOutOfTheWorld,
       {0.5f},
       30,
       OutcomeReason::noBallCanReach,
       9},
      {"a ball stuck on a stone ledge",
       Balls::restOnStoneAbove,
       {},
       30,
       OutcomeReason::noBallCanReach,
       6},
      {"a ball resting beside the truck",
       Balls::restBelowTheTruck,
       {0.5f},
       30,
       OutcomeReason::noBallCanReach,
       6},
      {"a ball waits on soil, nothing arrived",
       Balls::restOnSoilAbove,
       {},
       40,
       OutcomeReason::none,
       0},
      {"a ball waits on soil, too few for the goal: lost once the others left the world",
       Balls::restOnSoilAbove,
       {0.5f},
       30,
       OutcomeReason::noBallCanReach,
       4,
       1},
      {"balls wait on soil, enough for the goal but for the ones caught",
       Balls::restOnSoilAbove,
       {0.5f},
       30,
       OutcomeReason::none,
       0,
       14},
      {"a ball waits on soil, one arrival",
       Balls::restOnSoilAbove,
       {0.5f},
       40,
       OutcomeReason::none,
       0},
      {"two arrivals then silence",
       Balls::restOnSoilAbove,
       {0.5f, 1.0f},
       12,
       OutcomeReason::stalled,
       11.1f},
      {"arrivals every 8 s",
       Balls::restOnSoilAbove,
       {0.5f, 1.0f, 9.0f, 17.0f, 25.0f},
       30,
       OutcomeReason::none,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng_ = std::make_unique<engine::Engine>();
    auto& t = eng_->types();
    kavro_app::RegisterAllTypes(t);
    t.Register<StubPlayHud>("UIMANager");
    flow_.current = Kavro::GameState::loading;
    BuildLevel();
    AddGroup("Group", {-60, 40, 0}, 20);  // falls past everything: nothing under it
    switch (c.balls) {
      case Balls::fallOutOfTheWorld:
        break;
      case Balls::restOnSoilAbove:
        AddRestingBall({60, 30, 0}, "soil", c.resting);
        break;
      case Balls::restOnStoneAbove:
        AddRestingBall({60, 30, 0}, "obstacle");
        break;
      case Balls::restBelowTheTruck:
        AddRestingBall({60, -14, 0}, "soil");
        break;
    }
    StartPlay();
    Seconds(0.6f);
    float clock = 0;
    float endedAt = -1;
    auto run = [&](float seconds) {
      for (float s = 0; s < seconds; s += kFrame) {
        Step();
        if (endedAt < 0 && context_.outcome().decided()) endedAt = clock + s;
      }
    };
    for (float at : c.arrivals) {
      run(at - clock);
      clock = at;
      Arrive();
    }
    run(c.runFor - clock);
    EXPECT_EQ(context_.outcome().reason, c.ends) << "failed_Time " << truck_->rules()->stallTime();
    if (c.ends != OutcomeReason::none) {
      EXPECT_EQ(context_.outcome().result, Kavro::LevelResult::lost);
      EXPECT_LT(endedAt, c.endsBefore);
      EXPECT_GT(hud()->oc, 0);
      EXPECT_EQ(context_.cameraTarget().object.get(), truckObj_) << "the camera comes back";
    }
    EXPECT_EQ(hud()->lc, 0);
    for (auto* ball : eng_->FindGameObjectsWithTag("NORMALBALL"))
      EXPECT_GT(ball->transform().position().y, truck_->transform().position().y - 31)
          << "balls far below the level are removed";
  }
}

TEST_F(TruckTest, LostLevelAsksForTheFailedPanelHalfASecondAfterTenSeconds) {
  BuildLevel();
  AddGroup("Group", {-60, 40, 0}, 20);
  AddRestingBall();
  StartPlay();
  Seconds(0.6f);
  Arrive();
  Arrive();
  Seconds(10.2f);
  EXPECT_EQ(hud()->oc, 0);
  EXPECT_GT(truck_->rules()->stallTime(), 10.0f);
  Seconds(0.5f);
  EXPECT_GT(hud()->oc, 0);
}

// A ball that leaves the catch area and comes back before it is removed counts once, in every
// order of enter and exit events, the colouring of a plain ball in the catch area included.
TEST_F(TruckTest, ABallCountsOnceHoweverOftenItEntersTheCatchArea) {
  BuildLevel();
  StartPlay();
  Seconds(0.6f);
  auto* ball = eng_->CreateObject("Bouncer");
  ball->SetTag("SANDBALL");
  ball->transform().SetPosition({-200, 0, 0});
  auto* collider = ball->AddComponent<engine::CircleCollider2D>();
  truck_->OnTriggerEnter2D(*collider);
  truck_->OnTriggerExit2D(*collider);
  truck_->OnTriggerEnter2D(*collider);
  truck_->OnTriggerEnter2D(*collider);
  EXPECT_EQ(truck_->rules()->delivered(), 1);
  EXPECT_EQ(context_.tally().delivered, 1);

  auto* plain = eng_->CreateObject("Plain");
  plain->SetTag("NORMALBALL");
  auto* plainCollider = plain->AddComponent<engine::CircleCollider2D>();
  truck_->OnTriggerEnter2D(*plainCollider);
  plain->SetTag("SANDBALL");  // coloured in the catch area: it arrives on the truck's frame
  Seconds(0.05f);
  truck_->OnTriggerExit2D(*plainCollider);
  truck_->OnTriggerEnter2D(*plainCollider);
  EXPECT_EQ(truck_->rules()->delivered(), 2);
}

// The cannon sits where the scene's 9:16 view ends; taller screens see further down, where its
// paper showed stacked at the muzzle before it flew. It fires from just below the view on each.
TEST_F(TruckTest, TheConfettiFiresFromJustBelowTheViewOnEveryScreenShape) {
  for (const auto& [w, h] : {std::pair{540, 960}, {540, 1170}, {720, 960}, {1170, 2532}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    eng_ = std::make_unique<engine::Engine>();
    auto& t = eng_->types();
    kavro_app::RegisterAllTypes(t);
    t.Register<StubPlayHud>("UIMANager");
    flow_.current = Kavro::GameState::loading;
    eng_->SetScreenSize(w, h);
    BuildLevel();
    auto* camera = cam_->GetComponent<engine::Camera>();
    camera->orthographic = false;
    camera->fieldOfView = 60;
    auto* confetti = eng().CreateObject(Truck::kConfetti, &cam_->transform());
    confetti->transform().SetLocalPosition({0, -20, 30});
    auto* effect = confetti->AddComponent<engine::ParticleSystem>();
    effect->playOnAwake = false;
    effect->loop = false;
    StartPlay();
    Seconds(0.6f);
    Arrive();
    Arrive();
    Seconds(3.5f);
    ASSERT_TRUE(effect->isPlaying());
    const engine::Vec3 seen = camera->WorldToViewportPoint(confetti->transform().position());
    EXPECT_NEAR(seen.z, 30, 1e-3);
    EXPECT_LT(seen.y, 0) << "the cannon is in view";
    EXPECT_GT(seen.y, -0.05f) << "the paper takes long to come into view";
  }
}

TEST_F(TruckTest, WonTruckSinksParksDrivesOffAndAsksForTheCompletePanelOnce) {
  BuildLevel();
  AddRestingBall();  // balls enough for the goal are left: the level stays open
  auto* confetti = eng().CreateObject("Confetti Cannon Ribbon - Diamonds", &cam_->transform());
  auto* effect = confetti->AddComponent<engine::ParticleSystem>();
  effect->playOnAwake = false;
  effect->loop = false;
  StartPlay();
  EXPECT_FLOAT_EQ(truckObj_->transform().position().y, Truck::kStartHeight);
  Seconds(0.6f);
  Arrive();
  Arrive();
  ASSERT_TRUE(truck_->loaded);
  Seconds(0.3f);
  EXPECT_LT(truckObj_->transform().position().y, Truck::kStartHeight);
  EXPECT_GT(truckObj_->transform().position().y, Truck::kParkHeight);
  Seconds(1.0f);  // 1 unit at 1.5 per second
  EXPECT_FLOAT_EQ(truckObj_->transform().position().y, Truck::kParkHeight - 0.1f);
  EXPECT_FALSE(truck_->drivingOff);
  EXPECT_EQ(truckObj_->transform().Find("BASE"), nullptr) << "the base stays behind";
  EXPECT_EQ(DustCount(), 0) << "no dust while the truck stands";
  Seconds(2.1f);
  EXPECT_TRUE(truck_->drivingOff);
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
  truck_->rules()->OnPlayStarted();
  Seconds(0.6f);
  Arrive();
  Arrive();
  Seconds(5.0f);
  EXPECT_TRUE(truck_->drivingOff);
  EXPECT_FALSE(truck_->carriedOff);
  EXPECT_EQ(hud()->lc, 0);
}

TEST_F(TruckTest, OnlySandBallsDroppingIntoTheCatchAreaCountAndGoAfterwards) {
  BuildLevel();
  StartPlay();
  Seconds(0.6f);
  const engine::Vec3 above = truckObj_->transform().position() + engine::Vec3{0, 6, 0};
  engine::Ref<engine::GameObject> plain = Spawn("PlainBall", above + engine::Vec3{-2, 0, 0});
  engine::Ref<engine::GameObject> sand = Spawn("SandBall", above + engine::Vec3{2, 0, 0});
  int frames = 0;
  while (truck_->rules()->delivered() == 0 && frames++ < 120) Step();
  ASSERT_EQ(truck_->rules()->delivered(), 1);
  // No ball was in play when the goal was fixed: 2, and balls made later do not change it.
  EXPECT_EQ(truck_->rules()->stillNeeded(), 1);
  EXPECT_EQ(truck_->counterText, "1");
  EXPECT_EQ(truck_->rules()->ballsInPlay(),
            1);  // the plain ball has no colour behaviour: not in play
  Seconds(0.5f);
  EXPECT_TRUE(sand);
  Seconds(0.3f);
  EXPECT_FALSE(sand) << "an arrived sand ball is gone 0.65 s later";
  Seconds(1.0f);
  EXPECT_TRUE(plain);
  EXPECT_EQ(truck_->rules()->delivered(), 1);
}

}  // namespace
}  // namespace run_test

namespace run_test {
namespace {

// Plain balls that reach the truck first and are coloured there by a sand ball count once each,
// as soon as they are coloured; one that stays plain never counts.
TEST_F(TruckTest, PlainBallsColouredInsideTheTruckCountOnce) {
  struct Case {
    const char* name;
    int plain;         // plain balls dropped into the truck first, apart
    bool sandFollows;  // then a sand ball drops onto each of them
    int counted;
  };
  const Case cases[] = {{"three plain balls, then sand balls onto them", 3, true, 6},
                        {"plain balls alone", 3, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng_ = std::make_unique<engine::Engine>();
    auto& t = eng_->types();
    kavro_app::RegisterAllTypes(t);
    t.Register<StubPlayHud>("UIMANager");
    flow_.current = Kavro::GameState::loading;
    BuildLevel();
    AddGroup("Group", {-60, 40, 0}, 20);
    AddRestingBall();
    StartPlay();
    Seconds(0.6f);
    const int goal = truck_->rules()->stillNeeded();
    const engine::Vec3 bed = truckObj_->transform().position() + engine::Vec3{0, 1, 0};
    for (int k = 0; k < c.plain; ++k) {
      auto* ball = Spawn("SandBall", bed + engine::Vec3{-2.5f + 2.5f * k, 0, 0});
      ball->SetTag(
          "NORMALBALL");  // a plain ball with its colour behaviour, as play start leaves it
      ball->GetComponent<Kavro::SandBall>()->SetEnabled(false);
    }
    Seconds(1.0f);
    ASSERT_EQ(truck_->rules()->delivered(), 0) << "plain balls do not count";
    for (int k = 0; c.sandFollows && k < c.plain; ++k)
      Spawn("SandBall", bed + engine::Vec3{-2.5f + 2.5f * k, 4, 0});
    Seconds(2.0f);
    EXPECT_EQ(truck_->rules()->delivered(), c.counted);
    EXPECT_EQ(truck_->rules()->stillNeeded(), goal - c.counted);
    Seconds(2.0f);
    EXPECT_EQ(truck_->rules()->delivered(), c.counted) << "each counts once";
  }
}

// No ball drops through the truck bed, at rest or sinking, from speeds beyond any a level gives
// (levels reach about 33 units per second): a burst bag over the truck rains balls into it.
TEST_F(TruckTest, BallsFallingFastNeverPassThroughTheTruckBed) {
  for (const float speed : {20.0f, 40.0f, 80.0f}) {
    for (const bool sinking : {false, true}) {
      SCOPED_TRACE(testing::Message() << speed << " units/s" << (sinking ? ", sinking" : ""));
      eng_ = std::make_unique<engine::Engine>();
      auto& t = eng_->types();
      kavro_app::RegisterAllTypes(t);
      t.Register<StubPlayHud>("UIMANager");
      flow_.current = Kavro::GameState::loading;
      BuildLevel();
      AddRestingBall();
      StartPlay();
      Seconds(0.6f);
      truck_->loaded = sinking;
      const float bed = truck_->transform().position().y;
      std::vector<engine::Ref<engine::GameObject>> balls;
      for (int k = 0; k < 12; ++k) {
        auto* ball = Spawn("PlainBall", {20.5f + 0.7f * static_cast<float>(k % 10), 6.0f + k, 0});
        ball->GetComponent<engine::Rigidbody2D>()->SetVelocity({0, -speed});
        balls.emplace_back(ball);
      }
      Seconds(1.0f);
      const float now = truck_->transform().position().y;
      for (const auto& ball : balls) {
        ASSERT_TRUE(ball) << "a ball left the world through the bed";
        const float y = ball->transform().position().y;
        EXPECT_GT(y, now - 0.5f) << "a ball fell through the bed (it stood at " << bed << ")";
        EXPECT_LT(y, now + 6.0f) << "the ball lies in the truck";
      }
    }
  }
}

}  // namespace
}  // namespace run_test
