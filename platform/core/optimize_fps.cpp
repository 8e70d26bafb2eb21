/*
 * Turns the wall time between updates into a smoothed frame rate and switches render quality on
 * it. Update measures the gap and hands it to Step, which holds the rules; HighEnd reports the
 * resulting verdict to other code.
 */
#include "platform/core/optimize_fps.h"

#include <chrono>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/quality_settings.h"
#include "platform/core/build_settings.h"

namespace pqutil {

FrameRateTuner::FrameRateTuner()
    : now([] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
      }),
      tune(!BuildSettings::isDevelopmentBuild()) {}

void FrameRateTuner::Fields(engine::FieldIO& io) {
  io("debugText", debugText);
}

void FrameRateTuner::Awake() {
  if (!instance) instance = this;
}

void FrameRateTuner::OnDestroy() {
  // Only the tuner holding the slot clears it, so destroying a duplicate leaves the live one in
  // place.
  if (instance.get() == this) instance.reset();
}

void FrameRateTuner::Start() {
  engine::QualitySettings::Current().SetLevel(0);
}

bool FrameRateTuner::HighEnd() {
  const FrameRateTuner* live = instance.get();
  return live ? live->isHighEnd : true;
}

void FrameRateTuner::Update() {
  const double t = now();
  // last_ starts at -1, so the first update only records the time.
  if (last_ >= 0) Step(t - last_);
  last_ = t;
}

void FrameRateTuner::Step(double seconds) {
  if (seconds <= 0) return;
  counter += 1;
  // One 0.1 s frame at 60 gives 58.8 + 0.2 = 59.0, so a single hitch cannot cause a drop.
  fps = fps * 0.98 + (1.0 / seconds) * 0.02;
  if (counter % 20 == 0 && debugText) debugText->text = fmt::format("{:.1f}", fps);
  if (!tune) return;
  auto& quality = engine::QualitySettings::Current();
  if (isHighEnd && fps < lowerThreshold) {
    isHighEnd = false;
    quality.SetLevel(1);
    engine::Log::Info("[OptimizeFPS] LOW end fps:{:.1f}", fps);
    changeNum += 1;
  }
  // changeNum counts drops, not climbs: at 1 the return is allowed, at 2 it is blocked.
  if (!isHighEnd && fps > higherThreshold && changeNum <= 1) {
    isHighEnd = true;
    quality.SetLevel(0);
    engine::Log::Info("[OptimizeFPS] high end fps:{:.1f}", fps);
  }
}

}  // namespace pqutil
