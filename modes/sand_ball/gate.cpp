/*
 * Turns a sand ball's touch into an endless sliding motion: both contact callbacks lead to Open,
 * which sets a flag, and Update moves the two leaves while that flag is set.
 */
#include "modes/sand_ball/gate.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "game/level/level_sounds.h"

namespace Kavro {

using engine::Vec3;

namespace {

void Slide(engine::GameObject* leaf, float direction, float step) {
  if (!leaf) return;
  const Vec3 p = leaf->transform().position();
  // Only the sign of direction matters, since the offset is normalized: a step of 1 moves the leaf
  // 1 unit.
  const Vec3 goal = p + Vec3{direction * Gate::kReach, 0, 0};
  // Each frame towards a point 15 further out, so the leaf never arrives.
  leaf->transform().SetPosition(p + (goal - p).normalized() * step);
}

}  // namespace

void Gate::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (collision.gameObject && collision.gameObject->CompareTag("SANDBALL")) Open();
}

void Gate::OnTriggerEnter2D(engine::Collider2D& other) {
  if (other.CompareTag("SANDBALL")) Open();
}

void Gate::Open() {
  // Tested before the flag is set, so later balls don't replay the sound.
  if (!coll) level_sounds::Play(level_sounds::kGate, transform().position());
  coll = true;
}

void Gate::Update() {
  if (!coll) return;
  const float step = kSpeed * engine::Time::deltaTime();
  Slide(L.get(), -1.0f, step);
  Slide(R.get(), 1.0f, step);
}

}  // namespace Kavro
