/*
 * Sets off one blast, when a sand ball hits the bomb or a caller asks for it, and afterwards stops
 * wood that touches the bomb. Both routes test ballcoll and then run GoOff, which sets the flag
 * near its end. The same flag turns the collision handler from waiting for a sand ball to catching
 * wood. bombtrigger stands apart: it only pushes bodies and neither reads nor sets the flag.
 */
#include "modes/sand_ball/sand_bomb.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/camera_effects.h"
#include "game/game_manager.h"
#include "game/level/level_sounds.h"
#include "platform/util/explosion_force.h"

namespace Kavro {

using engine::Engine;

void SandBomb::Fields(engine::FieldIO& io) {
  // A blast of no size pushes with a distance over a radius of zero.
  io("radius", radius, engine::Range{0.5f, 100.0f})("PE", PE);
}

void SandBomb::OnCollisionEnter2D(const engine::Collision2D& collision) {
  engine::GameObject* other = collision.gameObject;
  if (!other || !other->alive()) return;
  // One bomb goes off once, even when several sand balls touch it before it is gone.
  if (other->CompareTag("SANDBALL") && !ballcoll) GoOff();
  if (other->CompareTag("WOOD") && ballcoll) {
    if (auto* body = other->GetComponent<engine::Rigidbody2D>())
      body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    // GoOff removes the bomb after kRemoveAfter, so wood has about 0.2 s from the blast to get
    // here.
    Engine::Get().Destroy(other, kEffectLife);
  }
}

void SandBomb::GoOff() {
  auto& eng = Engine::Get();
  const engine::Vec3 at = transform().position();
  level_sounds::Play(level_sounds::kBomb, at);
  for (engine::Collider2D* c : engine::Physics2D::Get().OverlapCircleAll(at.xy(), radius)) {
    engine::Rigidbody2D* body = c->attachedRigidbody();
    if (!body || !body->alive()) continue;
    engine::GameObject& hit = c->gameObject();
    if (hit.CompareTag("WOOD")) {
      // Box2D forces act on dynamic bodies alone, so the switch has to come before the push below.
      body->SetBodyType(engine::RigidbodyType2D::Dynamic);
      eng.Destroy(&hit, kEffectLife);
      hit.transform().Translate(hit.transform().forward() * (-kPush * engine::Time::deltaTime()));
    }
    engine::Log::Debug("{}", hit.name());
    // The centre passed is the body's own position, so distance from the bomb decides who is
    // pushed, not how hard.
    pqutil::AddExplosionForce(*body, kPush, body->position(), radius, 3.0f,
                              engine::ForceMode2D::Force);
  }
  eng.Destroy(&gameObject(), kRemoveAfter);
  if (auto* gm = GameManager::Current()) {
    gm->CutRoundHoleAt(at, kHoleRadius, false);
    // ballcoll is still false and i not yet raised while this call runs.
    gm->SandBombWentOff(*this);
  }
  if (PE) {
    engine::GameObject* effect = eng.Instantiate(*PE, at, transform().rotation());
    eng.Destroy(effect, kEffectLife);
  }
  // The blast is felt: the view shakes and a warm flash washes over the world.
  if (engine::Camera* cam = engine::Camera::main()) {
    engine::CameraEffects::On(*cam).Shake(0.5f, 0.35f);
    engine::CameraEffects::On(*cam).Flash(0.18f, engine::Color{1.0f, 0.85f, 0.55f, 0.6f});
  }
  engine::Log::Info("EXP");
  ballcoll = true;
  i += 1;
}

void SandBomb::ExplodeNow() {
  if (!ballcoll) GoOff();
}

void SandBomb::bombtrigger() {
  const engine::Vec3 at = transform().position();
  for (engine::Collider2D* c : engine::Physics2D::Get().OverlapCircleAll(at.xy(), radius)) {
    engine::Rigidbody2D* body = c->attachedRigidbody();
    if (!body || !body->alive()) continue;
    // Bodies are picked within radius, but the force gets a fixed 15, so the scene field changes
    // only who is pushed.
    pqutil::AddExplosionForce(*body, kTriggerPush, body->position(), 15.0f, 3.0f,
                              engine::ForceMode2D::Force);
  }
}

}  // namespace Kavro
