// Collider2D: the base of the shapes an object collides with. A collider attaches to the
// Rigidbody2D on its object or nearest ancestor; without one it gets a static body of its own at
// its object's place (moving such an object teleports that body).
//
// Scene fields of every collider: "isTrigger" (false), "offset" ([0, 0], in the object's local
// units), "density" (1, used with a body's useAutoMass), "friction" (0.4), "bounciness" (0).
// Sizes follow the object's scale at the time the shapes are built.
//
// Static colliders in a body group (SetStaticBodyGroup) share one static body instead: Box2D walks
// every body each step, so thousands of soil pieces on bodies of their own cost every frame
// whether or not anything touches them. A grouped collider's shapes are laid where its object was
// when they were built and follow it only when rebuilt or reshaped (soil pieces never move).
//
// Shapes are built when the collider is enabled on an active object and rebuilt by Rebuild()
// (and by the setters of the shape classes). Geometry that Box2D would reject is refused with a
// logged error naming the object, and the collider then has no shape.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Physics2D;
class Rigidbody2D;

// Where a collider's shapes go: the body and the collider's pose relative to it.
struct ShapeFrame {
  b2Transform to_body;  // collider object's local space (without scale) to body space
  Vec2 scale{1, 1};     // the collider object's scale
  bool static_body = true;
  b2Vec2 Point(Vec2 local) const {
    return b2Mul(to_body, b2Vec2(local.x * scale.x, local.y * scale.y));
  }
};

class Collider2D : public Component {
 public:
  ~Collider2D() override;
  void Fields(FieldIO& io) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  bool isTrigger() const { return is_trigger_; }
  void SetIsTrigger(bool t);
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 o);
  float friction() const { return friction_; }
  float bounciness() const { return bounciness_; }
  float density() const { return density_; }

  // The body this collider is attached to (null for its own static body or when not built).
  Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
  // Shapes exist in the world.
  bool built() const { return body_ != nullptr; }
  int shapeCount() const { return static_cast<int>(fixtures_.size()); }
  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
  b2Body* body() const { return body_; }
  int layer() const { return layer_; }

  // Colliders without a Rigidbody2D that name the same group (>= 0) share one static body, made
  // where the first of them stands and let go with the last; -1 (the default): a body of its own.
  // Changing it rebuilds the shapes.
  void SetStaticBodyGroup(int64_t group);
  int64_t staticBodyGroup() const { return body_group_; }

  // Rebuilds the shapes from the current fields (cheap: the body is kept).
  void Rebuild();
  // Like Rebuild, but a collider on a static body of its own keeps the fixtures its new shapes
  // still contain (ReshapeShapes): a re-cut soil cell replaces only the stretch of outline the cut
  // changed, so the broad phase and the contacts on the rest are left alone. Anywhere else, or
  // when the object moved or was scaled since the last build, this is Rebuild.
  void Reshape();
  // True when `world_point` is inside a closed chain outline of this collider (chains are
  // hollow to Box2D; queries use this to find shapes that lie inside the outline).
  virtual bool EnclosesPoint(b2Vec2 /*body_point*/) const { return false; }
  // Has closed chain outlines (whose inside the broad phase does not see).
  virtual bool HasLoops() const { return false; }

  // The contact hooks (kContactHooks bits) overridden by some behaviour on this
  // collider's object, or on its body's object when that is another: contacts nobody hears are
  // not worked out, and a behaviour hears only the kinds it overrides. The own object's answer
  // is cached against its behaviour list, which only grows at its end and ids are never reused.
  uint32_t ContactHooks() const;

  // For the world and bodies.
  uint32_t serial() const { return serial_; }
  void Refilter();
  void DropShapes();  // the body is going away
  uint32_t query_stamp = 0;
  int query_index = 0;

 protected:
  Collider2D() = default;
  // Adds the shapes; `Add` makes one fixture from a shape.
  virtual void BuildShapes(const ShapeFrame& frame) = 0;
  // For Reshape: `previous` holds the fixtures of the last build (now detached from this
  // collider). Keep() takes one back unchanged, Discard() destroys one; whatever is left in
  // `previous` afterwards is destroyed. The default discards them all and calls BuildShapes.
  virtual void ReshapeShapes(const ShapeFrame& frame, std::vector<b2Fixture*>& previous);
  b2Fixture* Add(const b2Shape& shape);
  void Keep(b2Fixture*& f);
  void Discard(b2Fixture*& f);
  // Logs that the collider's geometry was refused.
  void Refuse(const char* field, const std::string& why) const;
  bool Active() const { return body_ != nullptr; }

 private:
  void Build();
  void Unbuild(bool keep_own_body);

  bool is_trigger_ = false;
  Vec2 offset_;
  float density_ = 1;
  float friction_ = 0.4f;
  float bounciness_ = 0;

  Physics2D* world_ = nullptr;
  b2Body* body_ = nullptr;
  b2Body* own_body_ = nullptr;
  int64_t body_group_ = -1;
  b2Body* group_body_ = nullptr;  // the group's body while shapes are on it
  int64_t built_group_ = -1;      // and the group it was acquired for
  // Where a grouped collider's object stood at its last build, and its frame on the group's body.
  Vec3 built_position_;
  float built_angle_ = 0;
  b2Transform built_to_body_{};
  Rigidbody2D* rigidbody_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  std::vector<b2Fixture*> previous_;  // Reshape's scratch
  Vec2 built_scale_{1, 1};            // the object's scale at the last build
  int layer_ = 0;
  uint32_t serial_ = 0;
  int sync_slot_ = -1;
  int collider_slot_ = -1;
  int loop_slot_ = -1;
  bool building_ = false;
  mutable size_t listen_size_ = static_cast<size_t>(-1);
  mutable uint64_t listen_back_ = 0;
  mutable uint32_t listens_ = 0;
};

}  // namespace engine
