// HingeJoint2D: pins this object's body to another body ("connectedBody") or, without one, to a
// fixed point of the world. Needs a Rigidbody2D on the same object.
//
// Scene fields: "connectedBody" (path of an object with a Rigidbody2D; none = the world),
// "anchor" (this object's local units), "connectedAnchor" (the other body's local units, or
// world units without a body; worked out from "anchor" when "autoConfigureConnectedAnchor",
// the default), "enableCollision" (false), "useMotor", "motorSpeed" (degrees per second),
// "maxMotorTorque" (10000), "useLimits", "lowerAngle", "upperAngle" (degrees).
//
// The joint is made when the component is enabled and both bodies exist (a body on an inactive
// object makes it wait until the next step it can be made); it goes when the component is
// disabled or either body is destroyed.
#pragma once

#include <box2d/box2d.h>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Physics2D;
class Rigidbody2D;

class HingeJoint2D : public Component {
  KAVRO_COMPONENT(HingeJoint2D)
 public:
  ~HingeJoint2D() override;
  void Fields(FieldIO& io) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  Ref<Rigidbody2D> connectedBody;
  Vec2 anchor;
  Vec2 connectedAnchor;
  bool autoConfigureConnectedAnchor = true;
  bool enableCollision = false;
  bool useMotor = false;
  float motorSpeed = 0;
  float maxMotorTorque = 10000;
  bool useLimits = false;
  float lowerAngle = 0;
  float upperAngle = 0;

  // Applies changed motor and limit fields to a live joint.
  void ApplyMotorAndLimits();
  float jointAngle() const;  // degrees
  float jointSpeed() const;  // degrees per second
  b2RevoluteJoint* joint() const { return joint_; }

  // For the world.
  bool TryBuild();
  void OnJointGone() { joint_ = nullptr; }

 private:
  void Release();
  Physics2D* world_ = nullptr;
  b2RevoluteJoint* joint_ = nullptr;
  bool queued_ = false;
  friend class Physics2D;
};

}  // namespace engine
