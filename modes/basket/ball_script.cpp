/*
 * Runs a ball's speed model on top of the physics body and decides when it has come to rest, in a
 * basket or too low. FixedUpdate samples the body's velocity into vel and speed; the collision
 * handler compares those samples with the velocity after the contact. When the ball stops,
 * FixedUpdate runs the basket test and then the test for lying too low, and both report to the
 * GameManager and to BasketRules if there is one. The remaining methods turn and squash the
 * visible parts, or handle messages such as pauses and bomb blasts. Setup must run before play,
 * since the rest tests depend on the ball's item and index.
 */
#include "modes/basket/ball_script.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/render/render_assets.h"
#include "engine/render/renderer.h"
#include "game/game_manager.h"
#include "game/records/game_globals.h"
#include "modes/basket/basket_rules.h"
#include "modes/basket/basket_script.h"
#include "platform/util/nq_lerp.h"
#include "platform/util/nq_math.h"

namespace Kavro {

using engine::Vec2;
using engine::Vec3;

void BallScript::Fields(engine::FieldIO& io) {
  io("scale", scale, engine::Range{0.05f, 20.0f})("materials", materials);
  io("renderer", renderer)("scaleObject", scaleObject)("rotateObject", rotateObject);
  io("shineObject", shineObject);
}

void BallScript::Awake() {
  body_ = gameObject().GetComponent<engine::Rigidbody2D>();
  soilLayer_ = engine::Layers::NameToLayer("soil");
  obstacleLayer_ = engine::Layers::NameToLayer("obstacle");
  basketLayer_ = engine::Layers::NameToLayer("basket_ball");
  airLayer_ = engine::Layers::NameToLayer("air");
  pickupLayer_ = engine::Layers::NameToLayer("pickup");
}

void BallScript::Setup(const BallItem& item, int ballIndex) {
  ballItem = item;
  index = ballIndex;
  // Fetches the body itself if Awake has not done so yet, so Setup does not depend on running
  // after it.
  if (!body_) body_ = gameObject().GetComponent<engine::Rigidbody2D>();
  const int ballLayer = engine::Layers::NameToLayer("ball");
  gameObject().SetLayer(ballLayer);
  if (renderer) renderer->SetLayer(ballLayer);
  const auto colour = static_cast<size_t>(item.ballColor);
  // A colour without an entry in materials leaves the renderer with the material it already has.
  if (colour < materials.size() && renderer)
    if (auto* assets = engine::RenderAssets::Current())
      if (auto* r = renderer->GetComponent<engine::Renderer>())
        if (auto m = assets->LoadMaterial(materials[colour])) r->SetSharedMaterial(m);
  // The highlight suits the plain colours only.
  if (shineObject) shineObject->SetActive(static_cast<int>(item.ballColor) < 3);
}

Vec2 BallScript::BasketPoint(Vec2 basketPos, const BallItem& self) {
  Vec2 target = basketPos;
  // The fallback goes by the colour of the ball passed as self, not by the colour of the basket's
  // own item.
  if (basketPos.y < 0 && self.ballColor == BallColor::Green) target = kGreenFallbackBasket;
  return target + Vec2(0, kBasketLift);
}

float BallScript::SpeedAfterContact(float speedBefore, Vec2 velBefore, Vec2 velNow) {
  const float m = velNow.length();
  const Vec2 a = velBefore.length() > 0 ? velBefore * (1.0f / velBefore.length()) : Vec2{};
  const Vec2 b = m > 0 ? velNow * (1.0f / m) : Vec2{};
  const float dot = a.x * b.x + a.y * b.y;
  return std::max(0.0f, (dot >= 0.7f ? dot : 0.0f) * (speedBefore - m) + m - 0.1f);
}

void BallScript::SetSpeed(float s) {
  speed = s;
  if (!body_) return;
  const Vec2 v = body_->velocity();
  const float len = v.length();
  // Scales the velocity and keeps its direction. A body at rest has no direction to scale, so it
  // stays at rest even though the speed field has taken the new value.
  if (len > 0) body_->SetVelocity(v * (s / len));
}

void BallScript::FixedUpdate() {
  // A body out of the simulation (physics paused while a dig is made) keeps its velocity and
  // does not move: the speed model waits with it.
  if (body_ && !body_->simulated()) return;
  // These samples also serve OnCollisionEnter2D as the state before a contact, so they must not be
  // refreshed between the contact and that call. A kinematic body counts as standing still.
  vel = body_ && !body_->isKinematic() ? body_->velocity() : Vec2{};
  speed = vel.length();
  if (!isMoving) {
    // Starting takes more than 0.5 but stopping less than 0.01. The gap keeps a resting ball that
    // trembles slightly from running the rest tests again and again.
    if (speed <= kStartMoving) return;
    isMoving = true;
  }
  // Taken off before the stop test, so a ball at 0.015 drops to 0.005 and stops in the same step.
  if (speed < kRollingBelow) SetSpeed(std::max(0.0f, speed - kRollingLoss));
  if (speed < kStopBelow) {
    if (body_) body_->SetVelocity({});
    speed = 0;
    vel = {};
    isMoving = false;
    // The order matters: a ball found in its basket marks that basket full, and CheckBelowBasket
    // reads the mark.
    CheckBallInBasket();
    CheckBelowBasket();
  }
}

void BallScript::CheckBallInBasket() {
  if (inBasket) return;
  GameManager* gm = GameManager::Current();
  if (!gm || !gm->levelData) return;
  const Vec2 at = transform().position().xy();
  for (BallItem& b : gm->levelData->ballItems) {
    // The ball items double as the list of baskets, so the ball is measured against the baskets of
    // other colours too.
    const float d = Vec2::Distance(at, BasketPoint(b.basketPos, ballItem));
    if (d < 4) engine::Log::Debug("dist:{}", d);
    if (d >= kInBasketReach) continue;
    // Set before the reports below, so a call that comes back here during them returns at once and
    // the ball is not reported twice.
    inBasket = true;
    const bool correct = b.ballColor == ballItem.ballColor;
    if (!correct) {
      gm->BallIsLost(false);
      if (auto* rules = BasketRules::InLevel()) rules->BallLost(*this);
    }
    // A ball of the wrong colour fills the basket as well. The mark is set before the director is
    // told, so it already sees the basket as full.
    b.isFull = true;
    gm->BallEnteredBasket(*this, b, correct);
  }
}

void BallScript::CheckBelowBasket() {
  if (belowBasket) return;
  GameManager* gm = GameManager::Current();
  if (!gm || !gm->levelData) return;
  const float y = transform().position().y;
  float a = y;
  const auto& items = gm->levelData->ballItems;
  // The ball's index also picks its own entry in the item list. A negative index becomes a huge
  // size_t and fails the bound, so it counts as not full.
  const bool ownFull =
      static_cast<size_t>(index) < items.size() && items[static_cast<size_t>(index)].isFull;
  if (!ownFull)
    for (const BallItem& b : items)
      if (b.ballColor == ballItem.ballColor) a = std::max(a, b.basketPos.y);
  // a starts at the ball's height and rises to the highest basket of its colour. A ball at 2 with
  // such baskets at 1 and 5 gets a = 5 and is lost; at 6 it keeps a = 6 and stays in play.
  if (a <= y) return;
  belowBasket = true;
  gm->BallIsLost(false);
  if (auto* rules = BasketRules::InLevel()) rules->BallLost(*this);
}

void BallScript::Update() {
  if (rotateObject) rotateObject->transform().SetEulerAngles(ballAngle);
  if (renderer) renderer->transform().SetEulerAngles(transform().eulerAngles());
}

void BallScript::LateUpdate() {
  // World angles, so the highlight stays upright however far the objects above it have rolled.
  if (shineObject) shineObject->transform().SetEulerAngles({});
}

void BallScript::ContactAngle(const engine::Collision2D& collision) {
  // Without a contact point the last angle is kept. With several, the first one decides.
  if (collision.contactCount == 0) return;
  const Vec2 p = collision.contacts[0].point;
  const Vec3 at = transform().position();
  ballAngle = Vec3(0, 0, pqutil::NQMath::GetAngle(p.x - at.x, p.y - at.y, false));
}

void BallScript::OnCollisionEnter2D(const engine::Collision2D& collision) {
  const engine::GameObject* other = collision.gameObject;
  const int layer = other ? other->layer() : -1;
  // layer is -1 when there is no other object, and the cached layer numbers start at -1 too; the
  // second test keeps those two from matching.
  if (layer == airLayer_ && airLayer_ >= 0) return;
  // The body already carries its velocity after the contact here, while speed and vel still hold
  // the last step's samples.
  if (layer == soilLayer_ || (layer == obstacleLayer_ && collision.CompareTag("arc")))
    SetSpeed(SpeedAfterContact(speed, vel, body_ ? body_->velocity() : Vec2{}));
  ContactAngle(collision);
  const float r = collision.relativeVelocity.length();
  // Touches softer than 1 end here, so they neither squash the ball nor light a basket.
  if (r < 1) return;
  const float now = engine::Time::time();
  if (r > kSquashAbove && now - lastSquish > kSquashEvery) {
    // Two running squashes would both write the scale of the same object, so the older one is
    // stopped first.
    if (squish_) StopCoroutine(squish_);
    const float impact =
        collision.contactCount > 0 ? collision.contacts[0].relativeVelocity.length() : r;
    squish_ = StartCoroutine(Squish(impact));
    lastSquish = now;
  }
  if (layer == basketLayer_ && basketLayer_ >= 0 && other)
    if (auto* basket = other->GetComponentInParent<BasketScript>())
      if (basket->ballItem.ballColor == ballItem.ballColor) basket->HiliteBasket();
}

void BallScript::OnCollisionStay2D(const engine::Collision2D& collision) {
  ContactAngle(collision);
}

void BallScript::OnTriggerEnter2D(engine::Collider2D& other) {
  if (pickupLayer_ >= 0 && other.gameObject().layer() == pickupLayer_) {
    // Switched off before the rules hear of it, so the pick-up is already out of play when
    // PickedUp runs.
    other.gameObject().SetActive(false);
    if (auto* rules = BasketRules::InLevel()) rules->PickedUp();
  }
}

engine::Routine BallScript::Squish(float impact) {
  const float b =
      pqutil::NQLerp::EaseInCubic(0, 0.1f, pqutil::NQMath::ProgressInIntervall(impact, 0, 40), 1);
  // Width and height change by the same amount in opposite directions: b = 0.1 starts the ball at
  // 0.9 by 1.1, from where it bounces back to 1.
  const float w = 1 - b, h = 1 + b;
  float elapsed = 0;
  while (elapsed < 1) {
    if (scaleObject)
      scaleObject->transform().SetLocalScale(Vec3(pqutil::NQLerp::EaseOutBounce(w, 1, elapsed, 1),
                                                  pqutil::NQLerp::EaseOutBounce(h, 1, elapsed, 1),
                                                  1));
    co_await engine::EndOfFrame{};
    elapsed = std::min(1.0f, elapsed + engine::Time::fixedDeltaTime());
  }
  // The loop ends as soon as elapsed reaches 1, before drawing that value, so the exact size is
  // restored here.
  if (scaleObject) scaleObject->transform().SetLocalScale(Vec3(1, 1, 1));
}

void BallScript::BombDidExplode(const BombLink& bomb) {
  if (inBasket || !body_) return;
  const Vec2 d = transform().position().xy() - bomb.transform().position().xy();
  const float s = bomb.bombScale();
  // The impulse comes to bombForce * s / k. At scale 1 a ball 3 away gets a sixth of bombForce,
  // like any ball within 6, and one 12 away gets a twelfth.
  const float k = std::max(6.0f * s, d.length());
  // A ball exactly on the bomb has no direction to be pushed in, and the division below would be
  // by zero.
  if (k == 0 || d.length() == 0) return;
  body_->AddForce(d * (GameGlobals::bombForce * s / (d.length() * k)),
                  engine::ForceMode2D::Impulse);
}

void BallScript::DidTilt(Vec3 tilt) {
  if (body_) body_->AddForce(Vec2(tilt.x, 1.2f * tilt.y) * GameGlobals::tiltForce);
}

void BallScript::Pause() {
  // The director takes the level's bodies out of the simulation with their velocities kept
  // (LevelBodies); the ball only notes it, so the replayed steps of a hint still move it.
  if (!body_ || paused) return;
  savedVelocity = body_->velocity();
  savedAngularVelocity = body_->angularVelocity();
  paused = true;
}

void BallScript::Resume() {
  if (!body_ || !paused) return;
  paused = false;
  // FixedUpdate looks at the baskets only when a moving ball stops, so a ball that came to lie in
  // one during the pause could otherwise go unnoticed.
  CheckBallInBasket();
}

void BallScript::Explode() {
  GameManager* gm = GameManager::Current();
  if (gm) {
    // The explosion is requested while the ball is still on its normal layer. Without a director
    // the ball is simply hidden.
    gm->TriggerBallExplosion(*this);
    gm->BallIsLost(true);
  }
  const int hidden = engine::Layers::NameToLayer("hidden");
  gameObject().SetLayer(hidden);
  if (renderer) renderer->SetLayer(hidden);
}

bool BallScript::OnMessage(std::string_view name, const engine::MessageArg& arg) {
  if (name == "Pause") {
    Pause();
  } else if (name == "Resume") {
    Resume();
  } else if (name == "BombDidExplode") {
    // An argument of another type, or a component that is not a BombLink, is ignored, yet the
    // message still counts as handled and returns true.
    if (const auto* c = std::get_if<engine::Component*>(&arg))
      if (const auto* bomb = dynamic_cast<const BombLink*>(*c)) BombDidExplode(*bomb);
  } else if (name == "Explode") {
    Explode();
  } else {
    return false;
  }
  return true;
}

}  // namespace Kavro
