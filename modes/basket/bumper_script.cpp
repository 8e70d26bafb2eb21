/*
 * Drives a spring plate through its shot in fixed physics steps. BumperTrigger passes a contact to
 * Bump, which kicks the body and calls BumpNow to start the clock. From then on FixedUpdate pins
 * the base and calls Step, which works out a height from the state and the elapsed time, and
 * ApplyHeight turns that height into a plate velocity. Start has to run first, because it records
 * the position the base is held at.
 */
#include "modes/basket/bumper_script.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/physics/collision2d.h"
#include "game/game_manager.h"
#include "game/level/level_sounds.h"
#include "modes/basket/obstacle_script.h"
#include "platform/util/nq_lerp.h"

namespace Kavro {

using engine::Vec2;
using engine::Vec3;

void BumperScript::Fields(engine::FieldIO& io) {
  io("bumper", bumper)("spring", spring);
  io("minHeight", minHeight, engine::Range{0.0f, 50.0f})("middleHeight", middleHeight,
                                                         engine::Range{0.0f, 50.0f});
  io("maxHeight", maxHeight, engine::Range{0.0f, 50.0f});
}

void BumperScript::Start() {
  isReady = true;
  height = minHeight;
  obstacle_ = gameObject().GetComponent<ObstacleBehaviour>();
  body_ = gameObject().GetComponent<engine::Rigidbody2D>();
  if (body_) body_->SetBodyType(engine::RigidbodyType2D::Kinematic);
  startPos = transform().position();
  ApplyHeight(engine::Time::fixedDeltaTime());
}

const Obstacle& BumperScript::obstacleRecord() const {
  static const Obstacle kNone;
  return obstacle_ ? obstacle_->obstacle : kNone;
}

int BumperScript::obstacleIndex() const {
  return obstacle_ ? obstacle_->index : -1;
}

void BumperScript::Bump(engine::Rigidbody2D* other, Vec2 at) {
  if (state != BumperState::idle) return;
  // A body that is not dynamic gets no kick, but its touch still fires the bumper.
  if (other && other->bodyType() == engine::RigidbodyType2D::Dynamic)
    other->AddForceAtPosition(transform().up().xy() * kKick, at, engine::ForceMode2D::Impulse);
  BumpNow();
}

// Does not test the state, so a direct call restarts a shot that is under way.
void BumperScript::BumpNow() {
  if (GameManager* gm = GameManager::Current()) gm->TriggerBumper(*this);
  level_sounds::Play(kSound, transform().position());
  shots += 1;
  state = BumperState::growing;
  elapsedTime = 0;
  duration = kGrowTime;
}

void BumperScript::ApplyHeight(float dt) {
  if (spring) spring->transform().SetLocalScale(Vec3(1, height, 1));
  if (!bumper) return;
  const Vec3 local = Vec3(0, height, 0);
  auto* plate = bumper->GetComponent<engine::Rigidbody2D>();
  // Without a body or a positive dt the plate is placed directly, which also keeps the division
  // below from dividing by zero.
  if (!plate || dt <= 0) {
    bumper->transform().SetLocalPosition(local);
    return;
  }
  // The plate is moved by its velocity, so what stands on it is carried and kicked, not
  // pushed through.
  const Vec2 target = transform().TransformPoint(local).xy();
  // The velocity covers the whole gap in one step: 0.5 units at a dt of 0.02 gives 25 units per
  // second.
  plate->SetVelocity((target - plate->position()) * (1.0f / dt));
}

void BumperScript::Step(float dt) {
  switch (state) {
    case BumperState::idle:
      height = minHeight;
      // Applied in rest as well, so the velocity left from the last moving step drops to zero once
      // the plate is at its rest height.
      ApplyHeight(dt);
      return;
    case BumperState::wait:
      state = BumperState::growing;
      return;
    case BumperState::growing:
      height = pqutil::NQLerp::EaseOutCubic(minHeight, maxHeight, elapsedTime, duration);
      break;
    case BumperState::bouncing:
      height = pqutil::NQLerp::EaseOutBounce(maxHeight, middleHeight, elapsedTime, duration);
      break;
    case BumperState::shrinking:
      height = pqutil::NQLerp::EaseInOutCubic(middleHeight, minHeight, elapsedTime, duration);
      break;
  }
  ApplyHeight(dt);
  // The clock moves on after the height is applied, so a phase's end height comes from the first
  // step of the next. With steps of 0.05 s, growing uses 0 and 0.05, and bouncing then starts at
  // maxHeight.
  elapsedTime = std::min(duration, elapsedTime + dt);
  if (elapsedTime < duration) return;
  elapsedTime = 0;
  duration = kPhaseTime;
  if (state == BumperState::growing) {
    state = BumperState::bouncing;
  } else if (state == BumperState::bouncing) {
    state = BumperState::shrinking;
  } else {
    state = BumperState::idle;
    height = minHeight;
  }
}

void BumperScript::FixedUpdate() {
  // Both the transform and the body are put back in each step, so nothing can shift the base for
  // long.
  transform().SetPosition(startPos);
  if (body_) body_->SetPosition(startPos.xy());
  const GameManager* gm = GameManager::Current();
  if (gm && gm->isShowingSolution) {
    // A kinematic plate would keep drifting at its last velocity. The state and clock are left
    // alone, so the shot goes on from there afterwards.
    if (auto* plate = bumper ? bumper->GetComponent<engine::Rigidbody2D>() : nullptr)
      plate->SetVelocity({});
    return;
  }
  Step(engine::Time::fixedDeltaTime());
}

void BumperTrigger::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!bumper) return;
  // With no contact point reported, the kick is applied at the trigger's own position.
  const Vec2 at =
      collision.contactCount > 0 ? collision.contacts[0].point : transform().position().xy();
  bumper->Bump(collision.rigidbody, at);
}

}  // namespace Kavro
