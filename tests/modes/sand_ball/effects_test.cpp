// Camera follow, dig debris and the star burst.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/effects/splitter.h"
#include "game/effects/star_party.h"
#include "tests/modes/sand_ball/run_fixture.h"

namespace run_test {
namespace {

using Kavro::CameraFollow;

class EffectsTest : public RunTest {};

TEST_F(EffectsTest, CameraWithoutInterfaceCameraDrawsTheInterfaceLayer) {
  BuildLevel();
  auto* camera = cam_->GetComponent<engine::Camera>();
  // Leaves only layer 0 visible, so bit 5, the interface layer, can be in the mask afterwards only
  // if starting play put it there.
  camera->cullingMask = 1;
  StartPlay();
  Step();
  EXPECT_TRUE(follow_->enabled());
  EXPECT_NE(camera->cullingMask & (1 << 5), 0);
  const engine::Color bg = camera->backgroundColor;
  EXPECT_GE(bg.r, 0.5f);
  EXPECT_GE(bg.g, 0.3f);
  EXPECT_GE(bg.b, 0.2f);
}

TEST_F(EffectsTest, CameraTrailsTheLookTargetThenSettlesOnTheTruckAndStops) {
  BuildLevel();
  AddRestingBall();  // the level stays open while the camera is watched
  StartPlay();
  auto* target = eng().CreateObject("Ball");
  target->transform().SetPosition({0, 20, 0});
  context_.SetCameraTarget(target, target->transform().position());
  Seconds(20.0f);
  // The camera comes to rest 10 above what it trails: a target at 20 gives 30.
  EXPECT_NEAR(cam_->transform().position().y, 30.0f, 0.1f);
  EXPECT_FLOAT_EQ(cam_->transform().position().x, 24.0f) << "only vertically";

  Arrive();  // the truck becomes the look target
  ASSERT_EQ(context_.cameraTarget().object.get(), truckObj_);
  Seconds(10.0f);
  EXPECT_NEAR(cam_->transform().position().y, 17.0f, 1.0f);
  EXPECT_FALSE(follow_->enabled()) << "settled: the follow turns itself off";
}

TEST_F(EffectsTest, ATrailedBallNeverLiftsTheCameraAboveTheLevelsFraming) {
  BuildLevel();
  AddRestingBall();
  StartPlay();
  const float framing = cam_->transform().position().y;
  auto* target = eng().CreateObject("Ball");
  // Trailing 10 above this target would put the camera 5 above the framing, so the limit has to
  // hold it. The later target, 25 below the framing, asks for a height 15 below it, where the
  // limit no longer matters.
  target->transform().SetPosition({0, framing - 5, 0});
  context_.SetCameraTarget(target, target->transform().position());
  Seconds(5.0f);
  EXPECT_FLOAT_EQ(cam_->transform().position().y, framing) << "held at the framing";
  target->transform().SetPosition({0, framing - 25, 0});
  context_.SetCameraTarget(target, target->transform().position());
  Seconds(20.0f);
  EXPECT_NEAR(cam_->transform().position().y, framing - 15, 0.1f) << "trails once below it";
}

// The trailed ball falls away below the truck and is removed; a ball still resting in the soil
// above takes the view over, so the player sees what is left to dig free. The truck, once it
// has the view, keeps it.
TEST_F(EffectsTest, WhenTheTrailedBallIsGoneTheBallsLeftInTheSoilTakeTheView) {
  BuildLevel();
  engine::GameObject* resting = AddRestingBall({24, 30, 0});
  StartPlay();
  const float framing = cam_->transform().position().y;
  // Held by Ref because the truck destroys this ball during the test, and the Ref then tests
  // false. The loop below relies on that to stop.
  const engine::Ref<engine::GameObject> falling = Spawn("SandBall", {30, -10, 0});
  // Unlike the tests above, nothing sets the camera target by hand here; the wait gives the game
  // time to choose the lowest ball itself.
  Seconds(1.5f);
  ASSERT_EQ(context_.cameraTarget().object.get(), falling.get()) << "the lowest ball has the view";
  float lowest = framing;
  // Polls for at most 10 s, so a ball that is never removed fails the test instead of hanging it.
  // The lowest height is kept along the way because the camera climbs again once the ball is gone.
  for (int k = 0; k < 100 && falling; ++k) {
    Seconds(0.1f);
    lowest = std::min(lowest, cam_->transform().position().y);
  }
  ASSERT_FALSE(falling) << "the truck removes a ball that falls far below it";
  EXPECT_LT(lowest, framing - 10) << "the view went down with it";

  Seconds(1.5f);
  EXPECT_EQ(context_.cameraTarget().object.get(), resting);
  Seconds(20.0f);
  EXPECT_NEAR(cam_->transform().position().y, framing, 0.5f) << "back at the soil";

  Arrive();
  ASSERT_EQ(context_.cameraTarget().object.get(), truckObj_);
  Seconds(2.0f);
  EXPECT_EQ(context_.cameraTarget().object.get(), truckObj_) << "the truck keeps the view";
}

TEST_F(EffectsTest, CameraJustBelowTheTruckHeightStopsAtOnce) {
  BuildLevel();
  StartPlay();
  Step();
  // Placed by hand after the follow is already running, so that the next step alone decides. The
  // height must still be exactly 16.1 afterwards: the follow has to switch off without a last
  // move.
  cam_->transform().SetPosition({24, 16.1f, -30});
  context_.SetCameraTarget(truckObj_, truckObj_->transform().position());
  Step();
  EXPECT_FALSE(follow_->enabled());
  EXPECT_FLOAT_EQ(cam_->transform().position().y, 16.1f);
}

TEST_F(EffectsTest, DigDebrisSpreadsOverTheRadiusAndIsGoneWithinTwoSeconds) {
  BuildLevel();
  Step();
  engine::Ref<engine::GameObject> burst = Spawn("Splitter", {10, 10, 0});
  auto* splitter = burst->GetComponent<Kavro::SplitterScript>();
  // Asks for six parts within a radius of 3. The checks below show that parts also keep at least 1
  // away from the centre and share the lifetime of the burst.
  splitter->Init(6, 3.0f);
  EXPECT_GE(splitter->lifeTime(), 1.0f);
  EXPECT_LE(splitter->lifeTime(), 2.0f);
  std::vector<Kavro::SplitterPart*> parts;
  burst->GetComponentsInChildren(parts);
  ASSERT_EQ(parts.size(), 6u);
  for (auto* p : parts) {
    const engine::Vec3 local = p->transform().localPosition();
    const float d = local.xy().length();
    EXPECT_GE(d, 1.0f - 1e-4f);
    EXPECT_LE(d, 3.0f + 1e-4f);
    EXPECT_GE(local.z, 0.5f - 1e-4f);
    EXPECT_LE(local.z, 9.5f + 1e-4f);
    EXPECT_GE(p->size, 0.4f);
    EXPECT_LE(p->size, 0.8f);
    EXPECT_FLOAT_EQ(p->lifeTime, splitter->lifeTime());
    // Without this, a missing texture on both sides would compare as equal and the check below
    // would prove nothing.
    ASSERT_TRUE(gm_->sandTexture);
    EXPECT_EQ(p->GetComponent<engine::Renderer>()->sharedMaterial()->mainTexture(),
              gm_->sandTexture);
  }
  Seconds(splitter->lifeTime() * 0.5f);
  // The pointers in parts are raw and die with the burst, so the burst must be known to exist
  // before parts[0] is read.
  ASSERT_TRUE(burst);
  EXPECT_LT(parts[0]->transform().localScale().x, parts[0]->size);
  Seconds(splitter->lifeTime() * 0.5f + 0.1f);
  EXPECT_FALSE(burst);
}

// A level's own clearing is cut when the level shows and again on the tap; neither throws debris
// (it lingered behind the balls in the clearing), while the player's digs do.
TEST_F(EffectsTest, TheLevelsOwnClearingsThrowNoDebrisWhileADigDoes) {
  BuildLevel(10, 10);
  auto* clearing = eng().CreateObject("Clearing");
  clearing->transform().SetPosition({22, 30, 0});
  gm_->boxes.emplace_back(clearing);
  // The lists run in parallel: entry 0 of width, height and boxesangle belongs to the clearing
  // just added to boxes.
  gm_->width = {7};
  gm_->height = {7};
  gm_->boxesangle = {0};
  // Counts the bursts alive at the moment of the call, so it is asked again after each stage.
  const auto debris = [&] { return eng().FindObjectsOfType<Kavro::SplitterScript>().size(); };
  Step();
  Step();
  EXPECT_EQ(debris(), 0u) << "shown before the tap";
  StartPlay();
  Step();
  EXPECT_EQ(debris(), 0u) << "set up on the tap";
  // A dig well away from the clearing at (22, 30). Its debris is counted without a step in
  // between, so the burst has to be created during the cut itself.
  gm_->CutRoundedLine({10, 12}, {18, 12}, 2.0f);
  EXPECT_GE(debris(), 1u) << "a dig";
}

TEST_F(EffectsTest, TwentyStarsStartEvenlyRoundTheBorderAndFadeAway) {
  BuildLevel();
  Step();
  engine::Ref<engine::GameObject> party = Spawn("BombParty", {0, 0, 0});
  party->GetComponent<Kavro::StarParty>()->Show(1.0f);
  std::vector<Kavro::StarParticle*> stars;
  party->GetComponentsInChildren(stars);
  ASSERT_EQ(stars.size(), 20u);
  float longest = 0;
  for (size_t k = 0; k < stars.size(); ++k) {
    // Twenty stars at 0.05 apart make one full round. Each may start up to 0.1 further on, so the
    // last, at 0.95, can reach 1.05 and pass the end of the border.
    const float base = static_cast<float>(k) * 0.05f;
    EXPECT_GE(stars[k]->startFraction, base - 1e-5f);
    EXPECT_LE(stars[k]->startFraction, base + 0.1f + 1e-5f);
    EXPECT_NEAR(stars[k]->move.length(), stars[k]->speed * 300.0f, 0.01f);
    // A star's speed also sets how long it lives, 3 s for each unit of speed, so the wait below is
    // taken from the slowest to vanish.
    longest = std::max(longest, stars[k]->speed * 3.0f);
  }
  Seconds(longest + 0.1f);
  // The old pointers lead to stars that should be gone, so they are dropped and the list holds
  // only what the second search finds. The party object itself has to outlive its stars for that
  // search.
  stars.clear();
  party->GetComponentsInChildren(stars);
  EXPECT_TRUE(stars.empty());
}

TEST_F(EffectsTest, BorderWalkGoesClockwiseFromTheTopLeft) {
  // One twelfth is one unit of border. Fraction 5/12 goes 4 along the top and 1 down the right
  // side, to (2, 0). Fraction 13/12 does not start over at the top: it carries on up the left
  // side, 1 past the corner, to (-2, 2).
  const Kavro::PartyRect r{{0, 0}, {4, 2}};  // perimeter 12
  struct Case {
    float fraction;
    engine::Vec2 point;
  };
  for (const Case c :
       {Case{0, {-2, 1}}, Case{2.0f / 12, {0, 1}}, Case{5.0f / 12, {2, 0}},
        Case{8.0f / 12, {0, -1}}, Case{11.0f / 12, {-2, 0}}, Case{13.0f / 12, {-2, 2}}}) {
    const engine::Vec2 p = Kavro::StarParticle::BorderPoint(r, c.fraction);
    EXPECT_NEAR(p.x, c.point.x, 1e-4f) << c.fraction;
    EXPECT_NEAR(p.y, c.point.y, 1e-4f) << c.fraction;
  }
}

}  // namespace
}  // namespace run_test
