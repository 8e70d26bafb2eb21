/*
 * Keeps one shake and one flash, each as a strength, a full duration and the time left. Shake and
 * Flash start them, Update runs the time down, and the two getters derive the current offset and
 * colour from what is left, so without Update an effect stands still.
 */
#include "engine/render/camera_effects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"

namespace engine {

CameraEffects& CameraEffects::On(Camera& camera) {
  GameObject& o = camera.gameObject();
  if (auto* fx = o.GetComponent<CameraEffects>()) return *fx;
  return *o.AddComponent<CameraEffects>();
}

void CameraEffects::Shake(float amplitude, float seconds) {
  // Written as negations so that NaN is refused too; the durations are divisors later and must be
  // above zero.
  if (!(amplitude > 0) || !(seconds > 0)) return;
  // The running shake counts by its remaining share: 0.4 with half its time left counts as 0.2, so
  // a new 0.2 replaces it and 0.1 is dropped.
  const float now = shake_left_ > 0 ? shake_amplitude_ * shake_left_ / shake_seconds_ : 0;
  if (amplitude < now) return;
  shake_amplitude_ = amplitude;
  shake_seconds_ = shake_left_ = seconds;
}

void CameraEffects::Flash(float seconds, Color color) {
  if (!(seconds > 0) || !(color.a > 0)) return;
  if (flashColor().a > color.a) return;
  flash_color_ = color;
  flash_seconds_ = flash_left_ = seconds;
}

Vec2 CameraEffects::shakeOffset() const {
  if (shake_left_ <= 0) return {};
  const float t = shake_seconds_ - shake_left_;
  const float fade = shake_left_ / shake_seconds_;
  // The fade is squared, so halfway through a quarter of the amplitude is left. The sine weights
  // below add up to 1, which keeps each axis within k.
  const float k = shake_amplitude_ * fade * fade;
  // Sums of unrelated frequencies wander without repeating visibly over a short shake.
  const float x = 0.6f * std::sin(t * 71.0f) + 0.4f * std::sin(t * 113.0f + 1.3f);
  const float y = 0.6f * std::sin(t * 83.0f + 0.7f) + 0.4f * std::sin(t * 131.0f + 2.1f);
  return {x * k, y * k};
}

Color CameraEffects::flashColor() const {
  if (flash_left_ <= 0) return {flash_color_.r, flash_color_.g, flash_color_.b, 0};
  Color c = flash_color_;
  c.a *= flash_left_ / flash_seconds_;
  return c;
}

void CameraEffects::Update() {
  const float dt = Time::unscaledDeltaTime();
  shake_left_ = std::max(0.0f, shake_left_ - dt);
  flash_left_ = std::max(0.0f, flash_left_ - dt);
}

}  // namespace engine
