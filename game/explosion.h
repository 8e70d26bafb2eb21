// Explosion: the flash of a ball or bomb explosion, a picture on the play screen. The game manager
// instantiates the template "Explosion" where the blast happened and calls Show; the flash moves
// itself under the play screen's game view, at the screen place of the blast, and goes away
// after kLifetime seconds.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace Kavro {

class Explosion : public engine::Component {
  KAVRO_COMPONENT(Explosion)
 public:
  static constexpr float kLifetime = 3.0f;

  engine::Ref<engine::GameObject> image;  // template; the flash picture
  engine::Transform* rTRN = nullptr;      // its own transform, taken when it wakes
  engine::Transform* parentTRN = nullptr;
  engine::Transform* canvasTRN = nullptr;
  engine::Vec3 currentPos;  // canvas position computed by Show
  engine::Vec2 sizeDelta;   // canvas size at the time of Show

  void Fields(engine::FieldIO& io) override { io("image", image); }
  void Awake() override { rTRN = &transform(); }

  // Places the flash over the blast, scaled by `size`, and schedules its end. The position is
  // the blast's viewport point (main camera) relative to the canvas pivot, in canvas units, at
  // depth -1; without a camera the flash stays at the canvas centre.
  void Show(float size);
};

}  // namespace Kavro
