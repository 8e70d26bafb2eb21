// DigCoach: the first-run prompt of the sand-ball play HUD. Until the player has dug once, the
// play screen shows "DRAG TO DIG A TUNNEL" with a fingertip tracing a stroke over the soil, from
// the tap that starts play until the first press on the play field. That press is remembered in
// the preference "digCoachSeen", so the prompt shows once per player, not once per level. It
// stays hidden under "tap to play", while a panel stands the clock (pause, settings, shop, level
// grid), while physics is paused or a solution plays back (a hint), and once the level has an
// outcome.
//
// The stroke starts just below the sand balls' pocket and heads for the truck, as the level
// stands when the prompt appears.
//
// Scene fields: "panel" (the object shown and hidden), "finger" (an Image, the fingertip, moved
// along the stroke and faded at its ends), "from" and "to" (the stroke's ends, anchored
// positions of the fingertip in canvas units, kept for a level without a pocket or a truck).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/graphic.h"

namespace Kavro {

class DigCoach : public engine::Component {
  KAVRO_COMPONENT(DigCoach)
 public:
  static constexpr const char* kSeenKey = "digCoachSeen";
  static constexpr float kStrokeSeconds = 1.3f;
  static constexpr float kRestSeconds = 0.5f;
  static constexpr float kBelowPocket = 2.5f;     // world units under the pocket's centre
  static constexpr float kStrokeLength = 420.0f;  // canvas units

  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Image> finger;
  engine::Vec2 from{-140, 160}, to{80, -180};

  void Fields(engine::FieldIO& io) override;
  void Start() override;
  void Update() override;

  bool showing() const;

 private:
  void Show(bool on);
  void MoveFinger();
  void AimAtThePocket();
  float clock_ = 0;
  bool seen_ = false;
};

}  // namespace Kavro
