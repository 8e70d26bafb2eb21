// AdminSettingsView: the admin panel. It carries the finger-marker choice of the digging
// (`tutHand`, set in the scene): when it is not `off`, the marker follows the finger and plays
// the animation state named like the choice. It publishes itself when it wakes; the first one
// that wakes stays the instance until it is destroyed.
#pragma once

#include "engine/core/single_instance.h"
#include "game/records/tut_hand.h"
#include "screens/view_script.h"

namespace Kavro {

class AdminSettingsView : public ViewScript {
  KAVRO_COMPONENT(AdminSettingsView)
 public:
  // The live AdminSettingsView, found by type: one by the game's design.
  static constexpr engine::SingleInstance<AdminSettingsView> instance{};

  TutHand tutHand = TutHand::off;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void OnDestroy() override;

  // The choice of the live panel, `off` without one.
  static TutHand CurrentTutHand() { return instance ? instance->tutHand : TutHand::off; }
};

}  // namespace Kavro
