// Small behaviours of the sand-ball scenes.
//   CameraConfetti     on the main camera: a fresh confetti effect under it, and the camera at z
//   -100 KeptAcrossLoads        the first one is kept across scene loads HideWithoutVideo  hides
//   its object when no rewarded video is ready (checked at start, every 10 s) DuplicateTrimmer kept
//   across loads; GetAndDelete() trims "SafeZone" and "UI Manager" to their
//                 first child
#pragma once

#include "engine/core/component.h"
#include "engine/core/single_instance.h"

namespace Kavro {

class CameraConfetti : public engine::Component {
  KAVRO_COMPONENT(CameraConfetti)
 public:
  static constexpr const char* kConfetti = "Confetti Cannon Ribbon - Diamonds";
  void Awake() override;
  void Start() override;
};

class KeptAcrossLoads : public engine::Component {
  KAVRO_COMPONENT(KeptAcrossLoads)
 public:
  // The live KeptAcrossLoads, found by type: one by the game's design.
  static constexpr engine::SingleInstance<KeptAcrossLoads> Instance{};
  void Awake() override;
};

class HideWithoutVideo : public engine::Component {
  KAVRO_COMPONENT(HideWithoutVideo)
 public:
  static constexpr float kEvery = 10.0f;
  void Start() override;
  void Check();
};

class DuplicateTrimmer : public engine::Component {
  KAVRO_COMPONENT(DuplicateTrimmer)
 public:
  void Awake() override;
  void GetAndDelete();
};

}  // namespace Kavro
