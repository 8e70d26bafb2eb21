/*
 * Runs the fuse of a bomb. Contacts arm it or set it off, the Blink routine shows and sounds the
 * armed state, and FixedUpdate watches the speed for the moment it slows down. The aboutToExplode
 * flag marks the armed phase, while exploding is raised once in ExplodeNow and from then on turns
 * away contacts, arming and further explosions.
 */
#include "modes/basket/bomb_script.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/game_manager.h"
#include "game/level/level_sounds.h"
#include "modes/basket/obstacle_script.h"
#include "platform/util/nq_lerp.h"

namespace Kavro {

void BombScript::Fields(engine::FieldIO& io) {
  io("renderer", renderer);
}

void BombScript::Start() {
  body_ = gameObject().GetComponent<engine::Rigidbody2D>();
  obstacle_ = gameObject().GetComponent<ObstacleBehaviour>();
  scale = transform().localScale().x / 5.0f;
}

// Without an obstacle component this is a shared default record, so the reference stays valid; the
// index is then -1.
const Obstacle& BombScript::obstacleRecord() const {
  static const Obstacle kNone;
  return obstacle_ ? obstacle_->obstacle : kNone;
}

int BombScript::obstacleIndex() const {
  return obstacle_ ? obstacle_->index : -1;
}

void BombScript::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (exploding) return;
  const float r = collision.relativeVelocity.length();
  // A hit of 20 arms the bomb and sets it off in the same call, whereas 20 from a bumper only arms
  // it.
  if (r > kArmOnHit && !aboutToExplode) StartBlink();
  if (r > kExplodeOnHit && !collision.CompareTag("bumper")) ExplodeNow();
}

void BombScript::OnCollisionStay2D(const engine::Collision2D&) {
  // Arming needs more than the speed below which FixedUpdate sets the bomb off, so rolling alone
  // does not arm and explode it at one speed.
  if (!exploding && !aboutToExplode && body_ && body_->velocity().length() > kArmedBelow)
    StartBlink();
}

void BombScript::FixedUpdate() {
  // While physics is paused (the level's bodies out of the simulation) the fuse waits.
  if (exploding || !body_ || !body_->simulated()) return;
  vel = body_->velocity();
  speed = vel.length();
  // A bomb armed by a hit that leaves it slower than 2.1 goes off at the next simulated step.
  if (speed < kArmedBelow && aboutToExplode) ExplodeNow();
}

void BombScript::StartBlink() {
  if (aboutToExplode || exploding) return;
  aboutToExplode = true;
  blink_ = StartCoroutine(Blink());
}

void BombScript::StopBlink() {
  if (blink_) StopCoroutine(blink_);
  blink_ = 0;
  SetGlow(false);
}

// The ease drops fastest at first: 0.5 s at the start, about 0.15 s after one second, and 0.1 s
// from two seconds on.
float BombScript::BlinkInterval(float elapsed) {
  return pqutil::NQLerp::EaseOutCubic(kFirstInterval, kLastInterval, std::min(elapsed, kBlinkRamp),
                                      kBlinkRamp);
}

void BombScript::SetGlow(bool on) {
  if (!renderer) return;
  auto* r = renderer->GetComponent<engine::Renderer>();
  if (!r) return;
  auto m = r->material();
  if (!m) return;
  const engine::Color red{1, 0, 0, 1};
  m->SetColor("_EmissionColor", on ? red : engine::Color{0.1f, 0, 0, 0.1f});
  m->SetColor(on ? red : engine::Color{0.15f, 0.15f, 0.18f, 1});
}

engine::Routine BombScript::Blink() {
  const float start = engine::Time::time();
  float elapsed = 0;
  while (true) {
    const float w = BlinkInterval(elapsed);
    co_await engine::WaitSeconds{w / 2};
    const GameManager* gm = GameManager::Current();
    // The wait above has already run, so skipping the beep here still yields in each pass. The
    // ramp is measured from start, so time spent on the solution counts towards it.
    if (gm && gm->isShowingSolution) continue;
    SetGlow(true);
    beeps += 1;
    level_sounds::Play(kBeep, transform().position(), 0.6f);
    co_await engine::WaitSeconds{w / 2};
    SetGlow(false);
    elapsed = std::min(kBlinkRamp, engine::Time::time() - start);
  }
}

void BombScript::ExplodeNow() {
  if (exploding) return;
  // Raised before the director is called, so a blast that leads back here returns at once instead
  // of exploding twice.
  exploding = true;
  if (GameManager* gm = GameManager::Current()) gm->TriggerBombExplosion(*this);
  // Ends the routine as well as the glow; otherwise it would go on beeping for a bomb that is
  // gone.
  StopBlink();
  gameObject().SetLayer(engine::Layers::NameToLayer("hidden"));
  if (renderer) renderer->SetActive(false);
  // Gone from the world: no contact, no push, wherever a later thaw of the level puts its body.
  std::vector<engine::Collider2D*> colliders;
  gameObject().GetComponentsInChildren<engine::Collider2D>(colliders, true);
  for (auto* c : colliders) c->SetEnabled(false);
  if (body_) {
    body_->SetBodyType(engine::RigidbodyType2D::Kinematic);
    body_->SetVelocity({});
    body_->SetSimulated(false);
  }
  aboutToExplode = false;
  level_sounds::Play(level_sounds::kBomb, transform().position());
}

}  // namespace Kavro
