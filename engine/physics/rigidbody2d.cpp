/*
 * Ties a game object to a Box2D body: settings live in the component's own fields and are copied
 * to the body whenever one exists. EnsureBody creates that body on demand, registers it with
 * Physics2D for transform syncing and applies the stored settings; OnEnable and OnDisable then
 * switch it on and off without destroying it. Colliders register themselves through
 * AttachCollider, so that a change of body type or the release of the body can rebuild or drop
 * their shapes. Setters called without a body still update the stored settings, while velocities
 * and forces are then ignored.
 */
#include "engine/physics/rigidbody2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box2d_vectors.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"

namespace engine {
namespace {

b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    default:
      return b2_dynamicBody;
  }
}

bool Finite(Vec2 v) {
  return v.finite();
}

}  // namespace

// A number outside 0 to 2, such as 7, falls through to the last Fail, as does JSON of another
// type; an unknown string fails with its own message. In these cases v is not assigned.
void Codec<RigidbodyType2D>::Read(const Json& j, RigidbodyType2D& v, FieldIO&,
                                  const std::string& where) {
  if (j.is_number_integer()) {
    int i = j.get<int>();
    if (i >= 0 && i <= 2) {
      v = static_cast<RigidbodyType2D>(i);
      return;
    }
  } else if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if (s == "Dynamic")
      v = RigidbodyType2D::Dynamic;
    else if (s == "Kinematic")
      v = RigidbodyType2D::Kinematic;
    else if (s == "Static")
      v = RigidbodyType2D::Static;
    else
      FieldIO::Fail(where,
                    "expected \"Dynamic\", \"Kinematic\" or \"Static\", found \"" + s + "\"");
    return;
  }
  FieldIO::Fail(where, "expected \"Dynamic\", \"Kinematic\" or \"Static\" (or 0, 1, 2)");
}

Rigidbody2D::~Rigidbody2D() {
  ReleaseBody();
}

void Rigidbody2D::Fields(FieldIO& io) {
  io("bodyType", body_type_)("mass", mass_, Range{0.0f, 1e9f})("useAutoMass", use_auto_mass_)(
      "gravityScale", gravity_scale_, Range{-1e3f, 1e3f})("drag", drag_, Range{0.0f, 1e6f})(
      "angularDrag", angular_drag_, Range{0.0f, 1e6f})("freezeRotation", freeze_rotation_)(
      "simulated", simulated_)("continuous", continuous_);
}

// Returns null for an object that is not live and active, during a physics step, or once release
// has begun, so callers must check the result.
b2Body* Rigidbody2D::EnsureBody() {
  if (body_) return body_;
  if (!alive() || releasing_ || !gameObject().live() || !gameObject().activeInHierarchy())
    return nullptr;
  world_ = &Physics2D::Get();
  if (world_->locked()) {
    Log::Error("{}: a body cannot be made during the physics step", gameObject().path());
    return nullptr;
  }
  const Transform& t = transform();
  Vec3 p = t.position();
  b2BodyDef def;
  def.type = ToB2(body_type_);
  def.position = b2Vec2(p.x, p.y);
  def.angle = t.eulerAngles().z * kDeg2Rad;
  if (!def.position.IsValid() || !std::isfinite(def.angle)) {
    Log::Error("{}: Rigidbody2D placed at a non-finite position; body made at the origin",
               gameObject().path());
    def.position.SetZero();
    def.angle = 0;
  }
  def.enabled = simulated_ && enabled();
  // Lets code that holds only the b2Body find its way back to this component.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = world_->world().CreateBody(&def);
  world_->AddSync(&gameObject(), body_, body_type_ != RigidbodyType2D::Static, &sync_slot_);
  ApplySettings();
  return body_;
}

void Rigidbody2D::ApplySettings() {
  if (!body_) return;
  body_->SetGravityScale(gravity_scale_);
  body_->SetLinearDamping(std::max(0.0f, drag_));
  body_->SetAngularDamping(std::max(0.0f, angular_drag_));
  body_->SetFixedRotation(freeze_rotation_);
  body_->SetBullet(continuous_);
  // Must come after SetFixedRotation, which makes Box2D recompute the mass from the fixtures when
  // the flag changes and would overwrite an explicit mass.
  ApplyMass();
}

// Only dynamic bodies carry mass in Box2D, so others return early. The reset first derives mass,
// centre and inertia from the fixtures; with auto mass that result stands.
void Rigidbody2D::ApplyMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  body_->ResetMassData();
  if (use_auto_mass_) return;
  // Keep the shapes' centre and the proportions of their inertia, at the body's own mass.
  b2MassData md;
  body_->GetMassData(&md);
  // The field's range admits 0, but Box2D needs a positive mass here, so zero or non-finite values
  // become a tiny one.
  float m = mass_ > 0 && std::isfinite(mass_) ? mass_ : 1e-4f;
  float c2 = b2Dot(md.center, md.center);
  // Box2D reports inertia about the body origin, so the part due to the centre's offset is removed
  // before scaling and added back for the new mass. With fixture mass 2, I 5 and centre (1, 0),
  // central is 3; at mass 4 the result is 3 * 2 + 4 * 1 = 10.
  float central = md.I - md.mass * c2;
  md.I = (md.mass > 0 && central > 0 ? central * (m / md.mass) : 0) + m * c2;
  md.mass = m;
  body_->SetMassData(&md);
}

void Rigidbody2D::OnEnable() {
  if (!EnsureBody()) return;
  // The object may have moved while it was inactive.
  const Transform& t = transform();
  Vec3 p = t.position();
  float a = t.eulerAngles().z * kDeg2Rad;
  if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(a))
    body_->SetTransform(b2Vec2(p.x, p.y), a);
  world_->MarkSynced(sync_slot_);
  body_->SetEnabled(simulated_);
  // Colliders that were built before this body existed sit on static bodies of their own.
  std::vector<Collider2D*> colliders;
  gameObject().GetComponentsInChildren<Collider2D>(colliders);
  for (Collider2D* c : colliders)
    if (c->built() && !c->attachedRigidbody()) c->Rebuild();
}

void Rigidbody2D::OnDisable() {
  // The body keeps its fixtures and velocity while disabled.
  if (body_) body_->SetEnabled(false);
}

void Rigidbody2D::OnDestroy() {
  ReleaseBody();
}

// Reached from both OnDestroy and the destructor; the second call finds no body and returns.
void Rigidbody2D::ReleaseBody() {
  if (!body_) return;
  // Makes usable() false and EnsureBody refuse, so the rebuilds below cannot land on this body
  // again. It is never cleared.
  releasing_ = true;
  std::vector<Collider2D*> attached;
  // Working from a local list keeps the loops valid if a collider detaches itself meanwhile.
  attached.swap(colliders_);
  for (Collider2D* c : attached) c->DropShapes();
  world_->RemoveSync(&sync_slot_);
  world_->world().DestroyBody(body_);
  body_ = nullptr;
  // Colliders left on a live object fall back to a body of their own.
  for (Collider2D* c : attached)
    if (c->alive()) c->Rebuild();
}

void Rigidbody2D::AttachCollider(Collider2D* c) {
  if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end())
    colliders_.push_back(c);
}

void Rigidbody2D::DetachCollider(Collider2D* c) {
  std::erase(colliders_, c);
}

void Rigidbody2D::OnFixturesChanged() {
  ApplyMass();
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type == body_type_) return;
  // Dynamic to Kinematic gives false and keeps the shapes; Dynamic to Static gives true and
  // rebuilds them.
  bool static_changed =
      (type == RigidbodyType2D::Static) != (body_type_ == RigidbodyType2D::Static);
  body_type_ = type;
  if (!body_) return;
  world_->BeginBodyTypeChange();
  body_->SetType(ToB2(type));
  world_->SetSyncWriteBack(sync_slot_, type != RigidbodyType2D::Static);
  // SetType recomputes mass from the fixtures, so an explicit mass has to be put back.
  ApplyMass();
  // Outlines are chains on static bodies and convex pieces on moving ones.
  if (static_changed) {
    // A copy, because a rebuild may attach or detach colliders and change colliders_ during the
    // loop.
    std::vector<Collider2D*> attached = colliders_;
    for (Collider2D* c : attached) c->Rebuild();
  }
  world_->EndBodyTypeChange();
}

Vec2 Rigidbody2D::position() const {
  if (body_) return V2(body_->GetPosition());
  return transform().position().xy();
}

float Rigidbody2D::rotation() const {
  if (body_) return body_->GetAngle() * kRad2Deg;
  return transform().eulerAngles().z;
}

void Rigidbody2D::SetPosition(Vec2 p) {
  if (!Finite(p)) return;
  Vec3 old = transform().position();
  transform().SetPosition({p.x, p.y, old.z});
  if (!body_) return;
  body_->SetTransform(B2(p), body_->GetAngle());
  // SetTransform does not wake a sleeping body, which could otherwise hang in mid-air at its new
  // place.
  body_->SetAwake(true);
  world_->MarkSynced(sync_slot_);
}

void Rigidbody2D::SetRotation(float degrees) {
  if (!std::isfinite(degrees)) return;
  transform().SetRotation(Quat::Euler(0, 0, degrees));
  if (!body_) return;
  body_->SetTransform(body_->GetPosition(), degrees * kDeg2Rad);
  body_->SetAwake(true);
  world_->MarkSynced(sync_slot_);
}

Vec2 Rigidbody2D::velocity() const {
  return body_ ? V2(body_->GetLinearVelocity()) : Vec2{};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
  if (body_ && Finite(v)) body_->SetLinearVelocity(B2(v));
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRad2Deg : 0;
}

void Rigidbody2D::SetAngularVelocity(float dps) {
  if (body_ && std::isfinite(dps)) body_->SetAngularVelocity(dps * kDeg2Rad);
}

Vec2 Rigidbody2D::GetPointVelocity(Vec2 p) const {
  return body_ ? V2(body_->GetLinearVelocityFromWorldPoint(B2(p))) : Vec2{};
}

// An impulse changes velocity at once: 6 on a body of mass 2 adds 3 units per second. A force
// accumulates and acts over the next step. Both wake the body.
void Rigidbody2D::AddForce(Vec2 f, ForceMode2D mode) {
  if (!body_ || !Finite(f)) return;
  if (mode == ForceMode2D::Impulse)
    body_->ApplyLinearImpulseToCenter(B2(f), true);
  else
    body_->ApplyForceToCenter(B2(f), true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 f, Vec2 p, ForceMode2D mode) {
  if (!body_ || !Finite(f) || !Finite(p)) return;
  if (mode == ForceMode2D::Impulse)
    body_->ApplyLinearImpulse(B2(f), B2(p), true);
  else
    body_->ApplyForce(B2(f), B2(p), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!body_ || !std::isfinite(torque)) return;
  // Torque in the engine's degree units, as behaviours think of spin.
  if (mode == ForceMode2D::Impulse)
    body_->ApplyAngularImpulse(torque * kDeg2Rad, true);
  else
    body_->ApplyTorque(torque * kDeg2Rad, true);
}

bool Rigidbody2D::IsAwake() const {
  return body_ && body_->IsAwake();
}
void Rigidbody2D::Sleep() {
  if (body_) body_->SetAwake(false);
}
void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}

void Rigidbody2D::SetSimulated(bool s) {
  simulated_ = s;
  // The stored flag alone is not enough: a disabled component's body stays off, and OnEnable
  // applies the flag later.
  if (body_) body_->SetEnabled(s && isActiveAndEnabled());
}

void Rigidbody2D::SetGravityScale(float g) {
  if (!std::isfinite(g)) return;
  gravity_scale_ = g;
  if (body_) body_->SetGravityScale(g);
}

// With auto mass the real value exists only on the body. Box2D gives non-dynamic bodies no mass,
// so the stored setting is returned for them.
float Rigidbody2D::mass() const {
  if (body_ && body_->GetType() == b2_dynamicBody) return body_->GetMass();
  return mass_;
}

void Rigidbody2D::SetMass(float m) {
  if (!std::isfinite(m) || m <= 0) return;
  mass_ = m;
  ApplyMass();
}

void Rigidbody2D::SetUseAutoMass(bool a) {
  use_auto_mass_ = a;
  ApplyMass();
}

void Rigidbody2D::SetDrag(float d) {
  drag_ = d;
  // Negative drag is stored as given but reaches the body as 0. With 0.0f as the first argument,
  // std::max also turns NaN into 0.
  if (body_) body_->SetLinearDamping(std::max(0.0f, d));
}

void Rigidbody2D::SetAngularDrag(float d) {
  angular_drag_ = d;
  if (body_) body_->SetAngularDamping(std::max(0.0f, d));
}

void Rigidbody2D::SetFreezeRotation(bool f) {
  freeze_rotation_ = f;
  if (body_) body_->SetFixedRotation(f);
}

}  // namespace engine
