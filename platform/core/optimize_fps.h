// FrameRateTuner (data name "OptimizeFPS"): measures the frame rate the machine really reaches
// (wall time between frames, not the game's frame time, which a headless run fixes) and moves
// the render quality between level 0 ("High") and level 1 ("Low"). The digging code passes its
// verdict on as the animated flag of the player's cuts.
//
// The rate is smoothed: fps = fps × 0.98 + (1 / frame seconds) × 0.02, from 60. Below 40 the
// game drops to level 1; above 56 it climbs back to level 0, but only after the first drop: a
// second drop is final. A frame of zero length is skipped. In development builds only the rate
// is measured. The first tuner to wake is the one the game asks (Current()).
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/single_instance.h"
#include "engine/ui/graphic.h"

namespace pqutil {

class FrameRateTuner : public engine::Component {
  KAVRO_COMPONENT(FrameRateTuner)
 public:
  static constexpr float lowerThreshold = 40.0f;
  static constexpr float higherThreshold = 56.0f;
  static constexpr engine::SingleInstance<FrameRateTuner> instance{};

  double fps = 60;
  bool isHighEnd = true;
  int counter = 0;
  int changeNum = 0;
  engine::Ref<engine::Text> debugText;
  // Seconds since an arbitrary start; the machine's monotonic clock unless a test sets another.
  std::function<double()> now;
  // Whether the rules switch quality (off in development builds; tests turn it on).
  bool tune;

  FrameRateTuner();
  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // One frame of `seconds` (what Update measures); public for tests.
  void Step(double seconds);
  // The live tuner's verdict; true (the richer level) when there is none.
  static bool HighEnd();

 private:
  double last_ = -1;
};

}  // namespace pqutil
