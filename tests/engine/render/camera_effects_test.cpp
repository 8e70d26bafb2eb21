/*
 * Starts shakes and flashes on a fresh camera, steps the engine frame by frame and checks the
 * offset and colour the effects report until they run out.
 */
#include "engine/render/camera_effects.h"

#include <gtest/gtest.h>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "tests/support/engine_fixture.h"

namespace {

class CameraEffectsTest : public testing_support::EngineTest {
 protected:
  // Makes a new camera on each call, so a test calls it once and keeps the reference.
  engine::CameraEffects& Effects() {
    auto* cam = eng().CreateObject("cam")->AddComponent<engine::Camera>();
    return engine::CameraEffects::On(*cam);
  }
};

TEST_F(CameraEffectsTest, ShakeMovesTheViewThenSettles) {
  auto& fx = Effects();
  EXPECT_EQ(fx.shakeOffset(), engine::Vec2{});
  fx.Shake(0.5f, 0.3f);
  float largest = 0;
  // At 60 steps a second, 15 frames are 0.25 s, still inside the 0.3 s shake.
  for (int k = 0; k < 15; ++k) {
    Step();
    const engine::Vec2 o = fx.shakeOffset();
    EXPECT_LE(o.length(), 0.5f + 1e-4f);
    largest = std::max(largest, o.length());
  }
  EXPECT_GT(largest, 0.05f);
  Step(5);  // past 0.3 s
  EXPECT_EQ(fx.shakeOffset(), engine::Vec2{});
  EXPECT_FALSE(fx.active());
  EXPECT_EQ(&engine::CameraEffects::On(*fx.GetComponent<engine::Camera>()), &fx);  // one per camera
}

TEST_F(CameraEffectsTest, FlashFadesOutOverItsDurationEvenWhenTheGameIsStopped) {
  auto& fx = Effects();
  engine::Time::SetTimeScale(0);  // a paused game still finishes its flash
  fx.Flash(0.2f, {1, 1, 1, 0.8f});
  EXPECT_FLOAT_EQ(fx.flashColor().a, 0.8f);
  Step(6);  // 0.1 s
  EXPECT_NEAR(fx.flashColor().a, 0.4f, 0.02f);
  // Thirteen frames in all are about 0.217 s, just past the 0.2 s flash.
  Step(7);
  EXPECT_EQ(fx.flashColor().a, 0);
  engine::Time::SetTimeScale(1);
}

TEST_F(CameraEffectsTest, AWeakerEffectDoesNotCutAStrongerOneShort) {
  auto& fx = Effects();
  fx.Flash(0.5f, {1, 1, 1, 1});
  fx.Flash(0.5f, {1, 0, 0, 0.3f});
  // Green tells the two flashes apart: the white one has 1, the weaker red one 0.
  EXPECT_FLOAT_EQ(fx.flashColor().g, 1);
  fx.Shake(1.0f, 1.0f);
  fx.Shake(0.1f, 5.0f);
  Step();
  // A shake of strength 0.1 cannot reach past 0.1, so a larger offset shows that the strong one
  // still runs.
  EXPECT_GT(fx.shakeOffset().length(), 0.1f);
  // Bad arguments change nothing.
  fx.Shake(-1, 1);
  fx.Flash(0, {1, 1, 1, 1});
  fx.Shake(std::numeric_limits<float>::quiet_NaN(), 1);
  EXPECT_TRUE(fx.active());
}

}  // namespace
