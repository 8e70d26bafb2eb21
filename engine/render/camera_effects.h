// CameraEffects: a short shake of the view and a flash over it, for hits and blasts. Game code
// adds it to the camera's object (or finds it there) and calls Shake or Flash; the front end reads
// shakeOffset() and flashColor() each frame. Both run on unscaled time, so a slowed or paused game
// still finishes them, and both are worked out from the elapsed time alone (no random source), so
// a replay draws the same frames.
//
//   CameraEffects::On(*Camera::main()).Shake(0.25f, 0.4f);   // 0.25 world units for 0.4 s
//   CameraEffects::On(*Camera::main()).Flash(0.2f);          // white, fading out over 0.2 s
//
// A new shake or flash replaces one still running when it is stronger, and otherwise keeps the
// stronger one, so a chain of blasts does not pile up into a wild view.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Camera;

class CameraEffects : public Component {
  KAVRO_COMPONENT(CameraEffects)
 public:
  // The effects on the camera's object, added on first use.
  static CameraEffects& On(Camera& camera);

  // Moves the view up to `amplitude` world units about its place, easing out over `seconds`.
  void Shake(float amplitude, float seconds);
  // Covers the view with `color` (its alpha at the start), fading to clear over `seconds`.
  void Flash(float seconds, Color color = Color::White());

  // The view's offset now, in world units along the camera's right and up.
  Vec2 shakeOffset() const;
  // The colour to lay over the view now; alpha 0 when there is no flash.
  Color flashColor() const;
  bool active() const { return shake_left_ > 0 || flash_left_ > 0; }

  void Update() override;

 private:
  float shake_amplitude_ = 0, shake_seconds_ = 0, shake_left_ = 0;
  Color flash_color_;
  float flash_seconds_ = 0, flash_left_ = 0;
};

}  // namespace engine
