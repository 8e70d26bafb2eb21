// Time as behaviours see it. Inside a fixed step, deltaTime is the fixed step and time the fixed
// clock, as in every engine of this kind.
#pragma once

#include <cstdint>

namespace engine {

struct Clock {
  double time = 0;           // scaled seconds since start (fixed clock inside a fixed step)
  double frame_time = 0;     // scaled seconds at the start of this frame
  double fixed_time = 0;     // scaled seconds of the last fixed step
  double unscaled_time = 0;  // unscaled seconds since start
  float delta_time = 0;
  float unscaled_delta_time = 0;
  float fixed_delta_time = 0.02f;
  float time_scale = 1;
  int64_t frame_count = 0;
  bool in_fixed_step = false;
};

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float time();
  static float unscaledTime();
  static double timeAsDouble();
  static float realtimeSinceStartup();
  static float timeScale();
  static void SetTimeScale(float s);
  static int64_t frameCount();
};

}  // namespace engine
