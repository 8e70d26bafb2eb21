// Small behaviours of the sand-ball scenes.
//   colorsman     on the main camera: a fresh confetti effect under it, and the camera at z -100
//   lmf006        the first one is kept across scene loads
//   CheckMyState  hides its object when no rewarded video is ready (checked at start, every 10 s)
//   DeleteSome    kept across loads; GetAndDelete() trims "SafeZone" and "UI Manager" to their
//                 first child
#pragma once

#include "engine/core/component.h"

namespace Kavro {

class colorsman : public engine::Component {
  KAVRO_COMPONENT(colorsman)
 public:
  static constexpr const char* kConfetti = "Confetti Cannon Ribbon - Diamonds";
  void Awake() override;
  void Start() override;
};

class lmf006 : public engine::Component {
  KAVRO_COMPONENT(lmf006)
 public:
  static inline engine::Ref<lmf006> Instance;
  void Awake() override;
};

class CheckMyState : public engine::Component {
  KAVRO_COMPONENT(CheckMyState)
 public:
  static constexpr float kEvery = 10.0f;
  void Start() override;
  void Check();
};

class DeleteSome : public engine::Component {
  KAVRO_COMPONENT(DeleteSome)
 public:
  void Awake() override;
  void GetAndDelete();
};

}  // namespace Kavro
