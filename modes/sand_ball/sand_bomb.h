// SandBomb: a bomb of the sand-ball run. A sand ball that touches it sets it off: every body within
// `radius` is pushed up (pieces tagged "WOOD" also come loose and go 1.5 s later), a round hole
// of radius 8 is cut in the soil, the blast effect `PE` plays for 1.5 s and the bomb itself is
// gone 0.2 s later. Plain balls do nothing to it. After the blast, "WOOD" pieces that touch it
// stop (kinematic) and go 1.5 s later.
//
// Scene fields: "radius" (blast radius), "PE" (blast effect template, "template:Name").
#pragma once

#include "engine/core/game_object.h"
#include "game/level/level_links.h"

namespace Kavro {

class SandBomb : public SandBombLink {
  KAVRO_COMPONENT(SandBomb)
 public:
  static constexpr float kPush = 500.0f;
  static constexpr float kTriggerPush = 5000.0f;
  static constexpr float kHoleRadius = 8.0f;
  static constexpr float kRemoveAfter = 0.2f;
  static constexpr float kEffectLife = 1.5f;

  float radius = 5.0f;
  engine::Ref<engine::GameObject> PE;
  bool ballcoll = false;  // gone off
  int i = 1;              // blasts plus one

  void Fields(engine::FieldIO& io) override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  // The stronger push for scene bindings: every body within `radius` goes up with 5000.
  void bombtrigger();
  // A replayed solution sets the bomb off where the recording did; once only.
  void ExplodeNow() override;

 private:
  void GoOff();
};

}  // namespace Kavro
