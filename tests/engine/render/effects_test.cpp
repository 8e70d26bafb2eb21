/*
 * Runs particle systems through play, loop, pause and stop over fixed frames, and checks how a
 * line handles positions and counts out of range.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "tests/support/engine_fixture.h"

namespace {

class EffectsTest : public testing_support::EngineTest {};

TEST_F(EffectsTest, ParticleSystemRunsForItsDurationOrLoops) {
  auto* once = eng().CreateObject("burst")->AddComponent<engine::ParticleSystem>();
  once->loop = false;
  once->duration = 0.5f;
  // Set before the first frame, so this system stays stopped until Play is called.
  once->playOnAwake = false;
  auto* looping = eng().CreateObject("stars")->AddComponent<engine::ParticleSystem>();
  looping->duration = 0.25f;
  Step();
  EXPECT_TRUE(once->isStopped());
  EXPECT_TRUE(looping->isPlaying());  // plays on start

  once->Play();
  // Twenty frames of 0.02 s reach 0.4 s of the 0.5 s duration; the six after them reach 0.52 s and
  // end it.
  eng().RunFrames(20, 0.02f);
  EXPECT_TRUE(once->isPlaying());
  EXPECT_NEAR(once->time(), 0.4f, 1e-4f);
  eng().RunFrames(6, 0.02f);
  EXPECT_TRUE(once->isStopped());
  EXPECT_TRUE(looping->isPlaying());
  // A looping system's time wraps, so it stays below the duration however long it has run.
  EXPECT_LT(looping->time(), looping->duration);

  looping->Pause();
  const float paused_at = looping->time();
  Step(5);
  EXPECT_TRUE(looping->isPaused());
  EXPECT_EQ(looping->time(), paused_at);
  looping->Play();  // resumes where it was
  EXPECT_EQ(looping->time(), paused_at);
}

TEST_F(EffectsTest, LinePositionsOutOfRangeAreRefused) {
  auto* line = eng().CreateObject("hint")->AddComponent<engine::LineRenderer>();
  line->SetPositionCount(2);
  line->SetPosition(1, {1, 2, 3});
  // The capture starts after the valid calls. With two positions the last index is 1, so 2 and -1
  // are each refused with one log entry.
  engine::LogCapture log;
  line->SetPosition(2, {9, 9, 9});
  line->SetPosition(-1, {9, 9, 9});
  EXPECT_EQ(log.Count("SetPosition"), 2);
  // Reading out of range gives a zero vector, and below a negative count becomes 0.
  EXPECT_EQ(line->GetPosition(5), engine::Vec3{});
  line->SetPositionCount(-4);
  EXPECT_EQ(line->positionCount(), 0);
}

}  // namespace
