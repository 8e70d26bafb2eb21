#include <gtest/gtest.h>

#include "game/records/obstacle.h"
#include "modes/basket/ball_script.h"
#include "modes/basket/bomb_script.h"
#include "modes/basket/bumper_script.h"
#include "modes/basket/obstacle_script.h"
#include "modes/basket/puzzle_hud.h"

namespace {

using engine::Vec2;
using Kavro::BallScript;

// A ball rests in its basket within 0.15 of the point 0.67 above the basket; a green ball whose
// basket stands below the world looks at the fallback point instead.
TEST(BallRest, BasketPointAndReach) {
  Kavro::BallItem green;
  green.ballColor = Kavro::BallColor::Green;
  Kavro::BallItem blue;
  blue.ballColor = Kavro::BallColor::Blue;
  EXPECT_EQ(BallScript::BasketPoint({10, 20}, blue), Vec2(10, 20.67f));
  EXPECT_EQ(BallScript::BasketPoint({10, -3}, blue), Vec2(10, -2.33f));
  EXPECT_EQ(BallScript::BasketPoint({10, -3}, green), Vec2(35, 10.67f));
  const Vec2 p = BallScript::BasketPoint({10, 20}, blue);
  EXPECT_LT(Vec2::Distance(p + Vec2(0.14f, 0), p), BallScript::kInBasketReach);
  EXPECT_FALSE(Vec2::Distance(p + Vec2(0.151f, 0), p) < BallScript::kInBasketReach);
}

// A soil contact keeps part of the lost speed for a gentle turn and none for a sharp one.
TEST(BallSpeed, SoilContactTable) {
  struct Case {
    float before;
    Vec2 velBefore, velNow;
    float expected;
  } cases[] = {
      {5, {5, 0}, {4, 0}, 1.0f * (5 - 4) + 4 - 0.1f},  // straight on: all of it kept
      {5, {5, 0}, {-3, 0}, 3 - 0.1f},                  // reversed: the new speed only
      {5, {5, 0}, {0, 3}, 3 - 0.1f},                   // 90 degrees: none kept
      {0.05f, {0.05f, 0}, {0, 0}, 0},                  // never below zero
  };
  for (const auto& c : cases)
    EXPECT_NEAR(BallScript::SpeedAfterContact(c.before, c.velBefore, c.velNow), c.expected, 1e-4f);
}

// Another bomb is pushed half as hard as a box at the same place; within 6 x scale the push
// no longer grows.
TEST(Blast, ImpulseByTypeAndDistance) {
  using Kavro::ObstacleBehaviour;
  using Kavro::ObstacleType;
  const Vec2 box = ObstacleBehaviour::BlastImpulse({3, 0}, {0, 0}, 1, ObstacleType::Box);
  const Vec2 bomb = ObstacleBehaviour::BlastImpulse({3, 0}, {0, 0}, 1, ObstacleType::Bomb);
  EXPECT_NEAR(box.x, 300.0f / 6, 1e-3f);
  EXPECT_NEAR(bomb.x, box.x / 2, 1e-3f);
  EXPECT_NEAR(ObstacleBehaviour::BlastImpulse({12, 0}, {0, 0}, 1, ObstacleType::Box).x, 25, 1e-3f);
  EXPECT_EQ(ObstacleBehaviour::BlastImpulse({0, 0}, {0, 0}, 1, ObstacleType::Box), Vec2());
}

// The fuse blinks ever faster: 0.5 s at arming, 0.1 s from 2 s on.
TEST(BombFuse, BlinkIntervalShrinksThenStays) {
  EXPECT_NEAR(Kavro::BombScript::BlinkInterval(0), 0.5f, 1e-5f);
  EXPECT_LT(Kavro::BombScript::BlinkInterval(1), 0.5f);
  EXPECT_GT(Kavro::BombScript::BlinkInterval(1), 0.1f);
  EXPECT_NEAR(Kavro::BombScript::BlinkInterval(2), 0.1f, 1e-5f);
  EXPECT_NEAR(Kavro::BombScript::BlinkInterval(9), 0.1f, 1e-5f);
}

// One shot: 0.1 s up to the top, 0.3 s bouncing to the middle, 0.3 s back to rest, then idle.
TEST(BumperCycle, PhasesAndHeights) {
  Kavro::BumperScript b;
  b.state = Kavro::BumperState::growing;
  b.duration = Kavro::BumperScript::kGrowTime;
  const float dt = 0.02f;
  int steps = 0;
  float top = 0;
  while (b.state != Kavro::BumperState::idle && steps < 100) {
    b.Step(dt);
    top = std::max(top, b.height);
    ++steps;
  }
  // 0.7 s of steps; each phase may take one step more where the sum of steps rounds below its end.
  EXPECT_NEAR(static_cast<float>(steps) * dt, 0.7f, 3 * dt + 1e-4f);
  EXPECT_NEAR(top, b.maxHeight, 1e-4f);
  EXPECT_EQ(b.height, b.minHeight);
  b.state = Kavro::BumperState::wait;
  b.Step(dt);
  EXPECT_EQ(b.state, Kavro::BumperState::growing) << "wait only passes on";
}

TEST(PuzzleScreen, PlateAndSkipSlide) {
  EXPECT_EQ(Kavro::PuzzleHud::PlateText(7, "Bomb Alley", false), "7. Bomb Alley");
  EXPECT_EQ(Kavro::PuzzleHud::PlateText(7, "", false), "Level 7");
  EXPECT_EQ(Kavro::PuzzleHud::PlateText(7, "x", true), "7. Level unavailable");
  EXPECT_EQ(Kavro::PuzzleHud::SlideY(70, -35, 0, 1), 70);
  EXPECT_NEAR(Kavro::PuzzleHud::SlideY(70, -35, 0.5f, 1), 17.5f, 1e-4f);
  EXPECT_EQ(Kavro::PuzzleHud::SlideY(70, -35, 1.3f, 1), -35);
}

}  // namespace
