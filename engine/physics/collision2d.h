// What a behaviour receives with a contact, and what a query returns.
//
// Collision2D describes a contact from the receiver's side: `collider`, `rigidbody` and
// `gameObject` are the other party, `otherCollider` and `otherRigidbody` the receiver's own.
// It is valid only during the call that receives it.
#pragma once

#include <string_view>

#include "engine/core/math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;

struct ContactPoint2D {
  Vec2 point;             // world position of the contact
  Vec2 normal;            // unit normal pointing from the other collider towards the receiver
  float separation = 0;   // negative when the shapes overlap
  Vec2 relativeVelocity;  // other's velocity minus the receiver's, at this point
};

struct Collision2D {
  // The other collider, its body (null when static) and its object. On an exit whose other side
  // was destroyed these are null; `tag` still holds the tag it had.
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  GameObject* gameObject = nullptr;
  std::string_view tag;
  // The receiver's own collider and body.
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* otherRigidbody = nullptr;
  // Enter: the velocities just before the step that made the contact, i.e. at impact.
  // Stay and exit: the solved velocities after the step.
  Vec2 relativeVelocity;
  int contactCount = 0;  // 0 for exits
  ContactPoint2D contacts[2];

  const ContactPoint2D& GetContact(int i) const { return contacts[i]; }
  bool CompareTag(std::string_view t) const { return tag == t; }
};

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point;     // where the ray or the swept shape touches the collider
  Vec2 normal;    // surface normal at `point`
  Vec2 centroid;  // for a swept circle: its centre at the moment of the hit
  float distance = 0;
  float fraction = 0;  // of the sweep or ray length; 0 for shapes that overlap at the start
  explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
