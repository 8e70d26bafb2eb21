// Rigidbody2D: puts its object under physics. Colliders on the object and on its children attach
// to this body; the object's transform follows the body after every step, and a behaviour that
// moves the transform teleports the body.
//
// Scene fields: "bodyType" ("Dynamic", "Kinematic", "Static" or 0, 1, 2), "mass" (1; the whole
// body weighs this regardless of collider sizes unless "useAutoMass"), "gravityScale" (1),
// "drag" (0), "angularDrag" (0.05), "freezeRotation", "simulated" (true), "continuous" (false;
// continuous collision for fast bodies).
//
// The body exists while the object is active; deactivating the object takes it out of the
// simulation (velocity kept) until it is active again. Velocities are world units per second,
// angular velocity degrees per second.
#pragma once

#include <box2d/box2d.h>

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Physics2D;
class Collider2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

class Rigidbody2D : public Component {
  KAVRO_COMPONENT(Rigidbody2D)
 public:
  ~Rigidbody2D() override;
  void Fields(FieldIO& io) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  RigidbodyType2D bodyType() const { return body_type_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return body_type_ == RigidbodyType2D::Kinematic; }

  Vec2 position() const;
  float rotation() const;  // degrees
  // Teleports body and transform.
  void SetPosition(Vec2 p);
  void SetRotation(float degrees);

  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degrees_per_second);
  Vec2 GetPointVelocity(Vec2 world_point) const;

  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vec2 force, Vec2 world_point, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  bool IsAwake() const;
  bool IsSleeping() const { return !IsAwake(); }
  void Sleep();
  void WakeUp();

  bool simulated() const { return simulated_; }
  void SetSimulated(bool s);
  float gravityScale() const { return gravity_scale_; }
  void SetGravityScale(float g);
  float mass() const;
  void SetMass(float m);
  bool useAutoMass() const { return use_auto_mass_; }
  void SetUseAutoMass(bool a);
  float drag() const { return drag_; }
  void SetDrag(float d);
  float angularDrag() const { return angular_drag_; }
  void SetAngularDrag(float d);
  bool freezeRotation() const { return freeze_rotation_; }
  void SetFreezeRotation(bool f);

  // The Box2D body, made on first need; null while the object is inactive.
  b2Body* EnsureBody();
  b2Body* body() const { return body_; }
  // False once the body is being taken down (colliders then look elsewhere).
  bool usable() const { return alive() && !releasing_; }

  // For colliders: fixtures were added or removed, so the mass changed.
  void OnFixturesChanged();
  void AttachCollider(Collider2D* c);
  void DetachCollider(Collider2D* c);

 private:
  void ApplySettings();
  void ApplyMass();
  void ReleaseBody();

  RigidbodyType2D body_type_ = RigidbodyType2D::Dynamic;
  float mass_ = 1;
  bool use_auto_mass_ = false;
  float gravity_scale_ = 1;
  float drag_ = 0;
  float angular_drag_ = 0.05f;
  bool freeze_rotation_ = false;
  bool simulated_ = true;
  bool continuous_ = false;
  bool releasing_ = false;

  Physics2D* world_ = nullptr;
  b2Body* body_ = nullptr;
  int sync_slot_ = -1;
  std::vector<Collider2D*> colliders_;
};

template <>
struct Codec<RigidbodyType2D> {
  static void Read(const Json& j, RigidbodyType2D& v, FieldIO&, const std::string& where);
  static Json Write(const RigidbodyType2D& v) { return static_cast<int>(v); }
};

}  // namespace engine
