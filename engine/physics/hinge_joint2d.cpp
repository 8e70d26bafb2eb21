/*
 * Ties this object's body to another body, or to the world's ground body, with a Box2D revolute
 * joint that lives while the component is enabled. OnEnable tries to build it and otherwise queues
 * the hinge, which FixedStep tries again before each step; Release undoes either state. Angles and
 * speeds are negated and converted between degrees and radians on the way in and out.
 */
#include "engine/physics/hinge_joint2d.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

HingeJoint2D::~HingeJoint2D() {
  Release();
}

void HingeJoint2D::Fields(FieldIO& io) {
  io("connectedBody", connectedBody)("anchor", anchor, kWorldSpan)(
      "connectedAnchor", connectedAnchor, kWorldSpan)("autoConfigureConnectedAnchor",
                                                      autoConfigureConnectedAnchor)(
      "enableCollision", enableCollision)("useMotor", useMotor)(
      "motorSpeed", motorSpeed, Range{-1e6f, 1e6f})("maxMotorTorque", maxMotorTorque,
                                                    Range{0.0f, 1e9f})("useLimits", useLimits)(
      "lowerAngle", lowerAngle, Range{-360000.0f, 360000.0f})("upperAngle", upperAngle,
                                                              Range{-360000.0f, 360000.0f});
}

void HingeJoint2D::OnEnable() {
  world_ = &Physics2D::Get();
  if (!TryBuild()) world_->QueueJoint(this);
}

void HingeJoint2D::OnDisable() {
  Release();
}
void HingeJoint2D::OnDestroy() {
  Release();
}

// Runs from OnDisable, OnDestroy and the destructor, so it must bear repeating: `joint_` is
// cleared and UnqueueJoint ignores a hinge that is not queued. A hinge that was never enabled has
// no world and nothing to undo.
void HingeJoint2D::Release() {
  if (!world_) return;
  world_->UnqueueJoint(this);
  if (joint_) {
    world_->world().DestroyJoint(joint_);
    joint_ = nullptr;
  }
}

// True means there is no reason to try again, not that a joint exists: the error cases return true
// as well. Only a missing body returns false and keeps the hinge queued.
bool HingeJoint2D::TryBuild() {
  if (joint_) return true;
  if (!world_ || !alive() || !isActiveAndEnabled()) return true;  // nothing to wait for
  auto* own = GetComponent<Rigidbody2D>();
  if (!own) {
    Log::Error("{}: HingeJoint2D needs a Rigidbody2D on the same object", gameObject().path());
    return true;
  }
  b2Body* a = own->EnsureBody();
  b2Body* b = world_->groundBody();
  if (connectedBody) b = connectedBody->EnsureBody();
  if (!a || !b) return false;  // a body's object is inactive: wait for it
  if (a == b) {
    Log::Error("{}: HingeJoint2D is connected to its own body", gameObject().path());
    return true;
  }
  Vec3 s = transform().lossyScale();
  b2RevoluteJointDef def;
  def.bodyA = a;
  def.bodyB = b;
  // Bodies have no scale, so it is applied here: anchor (0.5, 0) on an object scaled by 2 becomes
  // (1, 0).
  def.localAnchorA = b2Vec2(anchor.x * s.x, anchor.y * s.y);
  if (autoConfigureConnectedAnchor) {
    // Picks the point of the other body that lies under our anchor now, so the joint starts
    // without a pull. The field is overwritten with the result.
    def.localAnchorB = b->GetLocalPoint(a->GetWorldPoint(def.localAnchorA));
    connectedAnchor = {def.localAnchorB.x, def.localAnchorB.y};
  } else {
    def.localAnchorB = b2Vec2(connectedAnchor.x, connectedAnchor.y);
  }
  // Makes the pose at build time angle 0, from which limits and jointAngle are measured.
  def.referenceAngle = b->GetAngle() - a->GetAngle();
  def.collideConnected = enableCollision;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  joint_ = static_cast<b2RevoluteJoint*>(world_->world().CreateJoint(&def));
  ApplyMotorAndLimits();
  return true;
}

void HingeJoint2D::ApplyMotorAndLimits() {
  if (!joint_) return;
  // The joint angle is measured for body B relative to A; ours is this body relative to the
  // other, so the signs flip.
  joint_->EnableMotor(useMotor);
  joint_->SetMotorSpeed(-motorSpeed * kDeg2Rad);
  joint_->SetMaxMotorTorque(maxMotorTorque);
  joint_->EnableLimit(useLimits);
  // Negating also exchanges the ends: limits of -30 and 90 degrees become -90 and 30. The swap
  // matters only when lowerAngle was above upperAngle, as Box2D requires them in order.
  float lo = -upperAngle * kDeg2Rad, hi = -lowerAngle * kDeg2Rad;
  if (lo > hi) std::swap(lo, hi);
  joint_->SetLimits(lo, hi);
}

float HingeJoint2D::jointAngle() const {
  return joint_ ? -joint_->GetJointAngle() * kRad2Deg : 0;
}

float HingeJoint2D::jointSpeed() const {
  return joint_ ? -joint_->GetJointSpeed() * kRad2Deg : 0;
}

}  // namespace engine
