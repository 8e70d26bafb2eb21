// Physics2D: the engine's 2D physics world, on Box2D 2.4.1. One per engine: whoever runs the game
// makes it once, right after the engine (GameSession does), and a bare engine (a test, a tool)
// gets one on its first use, which goes with the engine after every body. Behaviours reach it
// through Physics2D::Get(), which always answers that one world; a second world for the same
// engine is refused, so no body can end up in a world nobody steps.
//
// Units: one world unit is one Box2D metre; angles in this API are degrees. Gravity is (0, -9.81)
// unless set. The engine steps the world in fixed steps of kFixedDeltaTime.
//
// Each fixed step (engine/core/lifecycle.h step 4):
//   FixedStep       1. hinge joints still waiting for their bodies are built
//                   2. an object whose transform a behaviour moved since the last step has its
//                      body teleported there; a collider whose object changed layer is refiltered
//                   3. b2World::Step; contacts that begin or end are only recorded
//                   4. every awake dynamic or kinematic body writes its pose to its transform
//   AfterFixedStep  enter and exit callbacks in the order Box2D found them, then stay callbacks
//                   for pairs touching since an earlier step (not for pairs whose bodies both
//                   sleep), then exits caused by those handlers. A handler may destroy, create,
//                   move, re-tag or reshape anything.
//
// Contact rules:
//   - Enter, stay and exit are per collider pair: a ball rolling along a chain outline stays in
//     one contact however many edges it crosses.
//   - Callbacks go to every behaviour on the collider's object (disabled ones too, as engines do)
//     and, when the body sits on an ancestor, to the body's object as well.
//   - A destroyed collider never receives a callback again. When one side of a touching pair is
//     disabled, deactivated or destroyed, the other side gets the exit (for a destroyed collision
//     peer, with null pointers and its last tag; a trigger exit needs the live collider and is
//     dropped when the peer was destroyed).
//   - Changing a body's type (pausing a ball makes it kinematic) does not by itself end and
//     restart its contacts: Box2D drops them and finds them again within two steps, and a pair
//     touching again by then gets no second enter. A pair that no longer touches (a kinematic
//     body meets no static one) gets its exit after those two steps.
//
// Layers: a collision matrix (IgnoreLayerCollision) decides which layer pairs touch; queries take
// a layer mask (bit n for layer n; kAllLayers for every layer). Queries see triggers too.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/collision2d.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class HingeJoint2D;
class ContactBook;

inline constexpr int kAllLayers = -1;

class Physics2D final : public EngineModule {
 public:
  // The current engine's world: the one made for it, or else one made and added on first use.
  static Physics2D& Get();

  // Adds itself to `engine`; aborts when the engine already has a world (reach that one
  // through Get()).
  explicit Physics2D(Engine& engine);
  ~Physics2D() override;
  Physics2D(const Physics2D&) = delete;
  Physics2D& operator=(const Physics2D&) = delete;

  Vec2 gravity() const;
  void SetGravity(Vec2 g);
  int velocityIterations = 8;
  int positionIterations = 3;

  // The collision matrix; every pair collides until told otherwise. Layers are 0..31.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;

  // Every collider hit by a circle of `radius` swept from `origin` along `direction` over
  // `distance`, ordered along the sweep (colliders that overlap the start first, at fraction 0).
  // A zero distance or direction gives the colliders overlapping the circle.
  std::vector<RaycastHit2D> CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                          int layerMask = kAllLayers);
  // Colliders overlapping a circle, or a box of `size` turned by `angle` degrees about `point`,
  // each once, in the order the broad phase finds them.
  std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius, int layerMask = kAllLayers);
  std::vector<Collider2D*> OverlapBoxAll(Vec2 point, Vec2 size, float angle,
                                         int layerMask = kAllLayers);
  // The first collider along a ray; an empty hit when there is none. Chain outlines are hit from
  // outside only.
  RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = 1e6f,
                       int layerMask = kAllLayers);

  // Engine hooks.
  void FixedStep(float dt) override;
  void AfterFixedStep() override;

  // For the physics behaviours.
  b2World& world() { return *world_; }
  b2Body* groundBody() { return ground_; }
  Engine& engine() { return engine_; }
  bool locked() const { return world_->IsLocked(); }
  uint32_t NextSerial() { return ++serial_; }
  int64_t stepCount() const { return step_count_; }
  // Bodies whose transform is watched for teleports and, with write_back, follows the body.
  // A null body with a `follower`: a grouped collider, rebuilt when its object moves.
  void AddSync(GameObject* object, b2Body* body, bool write_back, int* slot,
               Collider2D* follower = nullptr);
  void SetSyncBody(int slot, b2Body* body, Collider2D* follower);
  void RemoveSync(int* slot);
  void SetSyncWriteBack(int slot, bool write_back);
  void MarkSynced(int slot);
  void AddCollider(Collider2D* c, int* slot);
  void RemoveCollider(int* slot);
  // Colliders with closed chain outlines, which queries also test from inside.
  void AddLoop(Collider2D* c, int* slot);
  void RemoveLoop(int* slot);
  // A collider being destroyed: pending callbacks lose their pointer to it.
  void ForgetCollider(Collider2D* c);
  // The static body of collider group `group` (Collider2D::SetStaticBodyGroup), made at `position`
  // and `angle` (radians) for its first user; each Acquire is matched by one Release, and the
  // body goes with its last user.
  b2Body* AcquireGroupBody(int64_t group, b2Vec2 position, float angle);
  void ReleaseGroupBody(int64_t group);
  void QueueJoint(HingeJoint2D* j);
  void UnqueueJoint(HingeJoint2D* j);
  // Within this scope contacts that end are held back until the next step decides.
  void BeginBodyTypeChange();
  void EndBodyTypeChange();
  uint32_t NextQueryStamp() { return ++query_stamp_; }

 private:
  struct SyncEntry {
    GameObject* object;
    b2Body* body;
    int* slot;
    bool write_back;
    Collider2D* follower;
    Vec3 local_position;
    Quat local_rotation;
  };
  void TeleportMovedBodies();
  void WriteBackPoses();

  Engine& engine_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<ContactBook> contacts_;
  b2Body* ground_ = nullptr;
  std::vector<SyncEntry> sync_;
  std::vector<Collider2D*> colliders_;
  std::vector<int*> collider_slots_;
  std::vector<Collider2D*> loops_;
  std::vector<int*> loop_slots_;
  std::vector<HingeJoint2D*> pending_joints_;
  struct GroupBody {
    b2Body* body = nullptr;
    int users = 0;
  };
  std::map<int64_t, GroupBody> group_bodies_;
  uint32_t ignore_[32] = {};
  uint32_t serial_ = 0;
  uint32_t query_stamp_ = 0;
  int64_t step_count_ = 0;
};

}  // namespace engine
