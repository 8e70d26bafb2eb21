/*
 * Owns the Box2D world, carries poses between it and the object transforms, and answers overlap
 * and cast queries. FixedStep builds waiting joints, pushes moved transforms into their bodies,
 * refilters colliders whose layer changed, steps, and writes the new poses back; AfterFixedStep
 * then delivers the contacts to the behaviours. Sync entries, colliders and loops sit in dense
 * arrays, and each owner's slot number is reached through a pointer, so a removal can move the
 * last element into the gap and correct its owner. The circle and box queries collect fixtures by
 * bounding box, test the exact shapes, and stamp colliders so that each is reported once.
 */
#include "engine/physics/physics2d.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <box2d/b2_distance.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box2d_vectors.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/contact_book.h"
#include "engine/physics/hinge_joint2d.h"

namespace engine {
namespace {

// The world of an engine nobody made one for lives beside its resources, dropped after every
// object.
struct PhysicsHolder {
  explicit PhysicsHolder(Resources&) : physics(Engine::Get()) {}
  Physics2D physics;
};

// Compares bits, so a NaN equals itself. With `==` an object at a NaN position would count as
// moved, and be warned about, in every step.
bool SameBits(const Vec3& a, const Vec3& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}
bool SameBits(const Quat& a, const Quat& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Asks the object's current layer, not the one the collider last took over, so a query sees a
// layer change before the next step refilters it. Layer 3 matches a mask with bit 3 set, such as
// 8; layers outside 0..31 match nothing.
bool InMask(const Collider2D* c, int mask) {
  int layer = c->gameObject().layer();
  return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u);
}

// Collects the fixtures whose boxes touch an AABB, in the broad phase's order.
class AabbCollector final : public b2QueryCallback {
 public:
  explicit AabbCollector(std::vector<b2Fixture*>& out) : out_(out) {}
  bool ReportFixture(b2Fixture* f) override {
    // A chain fixture has one box per edge and can be listed several times; the collider's stamp
    // keeps it to one result.
    out_.push_back(f);
    return true;
  }

 private:
  std::vector<b2Fixture*>& out_;
};

// Mutable static: a scratch list per thread, refilled by every query that uses it.
thread_local std::vector<b2Fixture*> t_fixtures;

}  // namespace

Physics2D& Physics2D::Get() {
  Engine& engine = Engine::Get();
  // The constructor registers the world as a module, so a cached world is found here too from the
  // second call on.
  if (auto* made = engine.FindModule<Physics2D>()) return *made;
  return engine.resources().Cache<PhysicsHolder>().physics;
}

Physics2D::Physics2D(Engine& engine)
    : engine_(engine),
      world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      contacts_(std::make_unique<ContactBook>()) {
  if (engine_.FindModule<Physics2D>()) {
    Log::Error("Physics2D: the engine already has a physics world; reach it with Physics2D::Get()");
    std::abort();
  }
  world_->SetContactListener(contacts_.get());
  world_->SetContactFilter(contacts_.get());
  world_->SetDestructionListener(contacts_.get());
  // The book keeps the pointer, so later changes to `ignore_` reach the filter without another
  // call.
  contacts_->SetIgnoreMatrix(ignore_);
  b2BodyDef def;
  // A default body is static and sits at the origin, so its local units are world units; hinges
  // without a connected body attach to it.
  ground_ = world_->CreateBody(&def);
  sync_.reserve(256);
  colliders_.reserve(256);
  engine_.AddModule(this);
}

Physics2D::~Physics2D() {
  engine_.RemoveModule(this);
  // Bodies left by behaviours that never got OnDestroy go with the world.
  world_.reset();
}

Vec2 Physics2D::gravity() const {
  return V2(world_->GetGravity());
}

// A non-finite vector leaves the old gravity in place. Every body is woken because a sleeping one
// would not feel the change.
void Physics2D::SetGravity(Vec2 g) {
  if (!g.finite()) return;
  world_->SetGravity(B2(g));
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Error("IgnoreLayerCollision: layers are 0..31, got {} and {}", a, b);
    return;
  }
  if (ignore) {
    // Both rows are written to keep the matrix symmetric, since the contact filter reads only one
    // of them.
    ignore_[a] |= 1u << b;
    ignore_[b] |= 1u << a;
  } else {
    ignore_[a] &= ~(1u << b);
    ignore_[b] &= ~(1u << a);
  }
  // Contacts already made between the pair are filtered again in the next step.
  for (Collider2D* c : colliders_)
    if (c->layer() == a || c->layer() == b) c->Refilter();
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (ignore_[a] >> b) & 1u;
}

// The step

void Physics2D::FixedStep(float dt) {
  if (!pending_joints_.empty()) {
    // Works on a copy, because UnqueueJoint erases from `pending_joints_` during the loop.
    std::vector<HingeJoint2D*> waiting = pending_joints_;
    for (HingeJoint2D* j : waiting)
      if (j->TryBuild()) UnqueueJoint(j);
  }
  // Must come before the step: the step then collides at the new poses, and WriteBackPoses does
  // not overwrite a move made by game code.
  TeleportMovedBodies();
  for (Collider2D* c : colliders_)
    if (c->gameObject().layer() != c->layer()) c->Refilter();
  // Raised before the step so that contacts beginning in it are recorded under the number Deliver
  // will compare with.
  contacts_->SetStep(++step_count_);
  world_->Step(dt, velocityIterations, positionIterations);
  WriteBackPoses();
}

// Box2D locks the world while it steps; handlers run here, after that, so they can create and
// destroy bodies.
void Physics2D::AfterFixedStep() {
  contacts_->Deliver();
}

// Finds moves by comparing the object's own local pose with the one last recorded, then gives the
// body the world pose.
void Physics2D::TeleportMovedBodies() {
  for (SyncEntry& e : sync_) {
    const Transform& t = e.object->transform();
    const Vec3 lp = t.localPosition();
    const Quat lr = t.localRotation();
    if (SameBits(lp, e.local_position) && SameBits(lr, e.local_rotation)) continue;
    // Recorded before the checks below, so a non-finite position is warned about once and not
    // again until it changes.
    e.local_position = lp;
    e.local_rotation = lr;
    if (!e.body) {
      // Keeps its slot: a grouped collider's rebuild only moves its shapes on the group's body.
      if (e.follower) e.follower->Rebuild();
      continue;
    }
    Vec3 p = t.position();
    float a = t.eulerAngles().z * kDeg2Rad;
    if (!p.finite() || !std::isfinite(a)) {
      Log::Warning("{}: moved to a non-finite position; its body stays where it was",
                   e.object->path());
      continue;
    }
    e.body->SetTransform(b2Vec2(p.x, p.y), a);
    // SetTransform does not wake a body; one moved off its support would otherwise hang in the air
    // asleep.
    if (e.body->GetType() != b2_staticBody) e.body->SetAwake(true);
  }
}

void Physics2D::WriteBackPoses() {
  for (SyncEntry& e : sync_) {
    // An entry that writes back must have a body. Sleeping bodies are passed over below, as they
    // have not moved.
    if (!e.write_back) continue;
    b2Body* b = e.body;
    if (!b->IsAwake() || !b->IsEnabled()) continue;
    const b2Transform& xf = b->GetTransform();
    const b2Vec2 p = xf.p;
    // The half-angle rotation from the body's cosine and sine, without another sincos.
    const float w = std::sqrt(std::max(0.0f, (1 + xf.q.c) * 0.5f));
    // At 90 degrees the cosine is 0 and the sine 1, so w = sqrt(0.5) = 0.707 and z = 1 / 1.414 =
    // 0.707. Near 180 degrees w goes to 0 and the division would blow up, so a plain half turn is
    // used.
    const Quat q = w > 1e-4f ? Quat{0, 0, xf.q.s / (2 * w), w} : Quat{0, 0, 1, 0};
    Transform& t = e.object->transform();
    // Without a parent, local and world pose are the same, which spares the conversion. Either way
    // the object keeps its own z.
    if (!t.parent()) {
      t.SetLocalPosition({p.x, p.y, t.localPosition().z});
      t.SetLocalRotation(q);
    } else {
      t.SetPosition({p.x, p.y, t.position().z});
      t.SetRotation(q);
    }
    // Read back from the transform, so that the next TeleportMovedBodies does not take this write
    // for a move by game code.
    e.local_position = t.localPosition();
    e.local_rotation = t.localRotation();
  }
}

// Bookkeeping for the behaviours

void Physics2D::AddSync(GameObject* object, b2Body* body, bool write_back, int* slot,
                        Collider2D* follower) {
  // A slot of -1 means not registered, so adding twice does nothing.
  if (*slot >= 0) return;
  *slot = static_cast<int>(sync_.size());
  // The entry keeps the slot pointer, which must stay valid until RemoveSync. The current pose is
  // recorded, so adding an object does not count as a move.
  sync_.push_back({object, body, slot, write_back, follower, object->transform().localPosition(),
                   object->transform().localRotation()});
}

void Physics2D::SetSyncBody(int slot, b2Body* body, Collider2D* follower) {
  if (slot < 0) return;
  SyncEntry& e = sync_[static_cast<size_t>(slot)];
  e.body = body;
  e.follower = follower;
}

// With entries 0 to 4, removing slot 1 moves entry 4 into it and sets that owner's slot to 1. The
// order of the array changes, and an index kept anywhere but in the registered slot goes stale.
void Physics2D::RemoveSync(int* slot) {
  if (*slot < 0) return;
  size_t i = static_cast<size_t>(*slot);
  if (i + 1 != sync_.size()) {
    sync_[i] = sync_.back();
    *sync_[i].slot = static_cast<int>(i);
  }
  sync_.pop_back();
  *slot = -1;
}

void Physics2D::SetSyncWriteBack(int slot, bool write_back) {
  if (slot >= 0) sync_[static_cast<size_t>(slot)].write_back = write_back;
}

// Accepts the current local pose as known, so the next step does not teleport the body to it.
void Physics2D::MarkSynced(int slot) {
  if (slot < 0) return;
  SyncEntry& e = sync_[static_cast<size_t>(slot)];
  e.local_position = e.object->transform().localPosition();
  e.local_rotation = e.object->transform().localRotation();
}

void Physics2D::AddCollider(Collider2D* c, int* slot) {
  if (*slot >= 0) return;
  *slot = static_cast<int>(colliders_.size());
  colliders_.push_back(c);
  // Runs parallel to `colliders_`: index i in both belongs to the same collider, so every change
  // must be made to both.
  collider_slots_.push_back(slot);
}

void Physics2D::RemoveCollider(int* slot) {
  if (*slot < 0) return;
  size_t i = static_cast<size_t>(*slot);
  if (i + 1 != colliders_.size()) {
    colliders_[i] = colliders_.back();
    collider_slots_[i] = collider_slots_.back();
    *collider_slots_[i] = static_cast<int>(i);
  }
  colliders_.pop_back();
  collider_slots_.pop_back();
  *slot = -1;
}

void Physics2D::AddLoop(Collider2D* c, int* slot) {
  if (*slot >= 0) return;
  *slot = static_cast<int>(loops_.size());
  loops_.push_back(c);
  loop_slots_.push_back(slot);
}

// Same swap with the last element as in RemoveCollider, over the two parallel loop arrays.
void Physics2D::RemoveLoop(int* slot) {
  if (*slot < 0) return;
  size_t i = static_cast<size_t>(*slot);
  if (i + 1 != loops_.size()) {
    loops_[i] = loops_.back();
    loop_slots_[i] = loop_slots_.back();
    *loop_slots_[i] = static_cast<int>(i);
  }
  loops_.pop_back();
  loop_slots_.pop_back();
  *slot = -1;
}

// Call it while the collider and its object can still be read, since ending a held pair copies
// their tags.
void Physics2D::ForgetCollider(Collider2D* c) {
  contacts_->Forget(c);
}

// Colliders with the same group number share one static body. Position and angle count only for
// the first user; later ones get the body where it stands. Each call needs one ReleaseGroupBody.
b2Body* Physics2D::AcquireGroupBody(int64_t group, b2Vec2 position, float angle) {
  GroupBody& g = group_bodies_[group];
  if (!g.body) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = position;
    def.angle = angle;
    g.body = world_->CreateBody(&def);
  }
  ++g.users;
  return g.body;
}

void Physics2D::ReleaseGroupBody(int64_t group) {
  auto it = group_bodies_.find(group);
  // An unknown group is ignored, and the body stays until its last user lets go.
  if (it == group_bodies_.end() || --it->second.users > 0) return;
  world_->DestroyBody(it->second.body);
  group_bodies_.erase(it);
}

void Physics2D::QueueJoint(HingeJoint2D* j) {
  // `queued_` mirrors membership of the list, so a hinge is never in it twice.
  if (!j->queued_) pending_joints_.push_back(j);
  j->queued_ = true;
}

void Physics2D::UnqueueJoint(HingeJoint2D* j) {
  if (!j->queued_) return;
  std::erase(pending_joints_, j);
  j->queued_ = false;
}

// Contacts that end before the matching EndBodyTypeChange are held back instead of reported as
// exits. Holds are counted, so they may nest, but each must be closed.
void Physics2D::BeginBodyTypeChange() {
  contacts_->BeginHold();
}
void Physics2D::EndBodyTypeChange() {
  contacts_->EndHold();
}

// Queries

std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vec2 origin, float radius, Vec2 direction,
                                                   float distance, int layerMask) {
  std::vector<RaycastHit2D> hits;
  if (!origin.finite() || !std::isfinite(radius) || radius <= 0) return hits;
  Vec2 dir = direction.finite() ? direction.normalized() : Vec2{};
  // A missing direction, or a distance that is negative or not finite (infinity included), turns
  // the cast into an overlap test at the origin.
  if (!std::isfinite(distance) || distance < 0 || dir == Vec2{}) distance = 0;
  const b2Vec2 o = B2(origin), move = B2(dir * distance);
  b2AABB box;
  // The box covers the whole sweep: radius 1 moving from (0, 0) by (5, 0) gives (-1, -1) to (6,
  // 1).
  box.lowerBound = b2Min(o, o + move) - b2Vec2(radius, radius);
  box.upperBound = b2Max(o, o + move) + b2Vec2(radius, radius);
  t_fixtures.clear();
  AabbCollector collect(t_fixtures);
  world_->QueryAABB(&collect, box);

  b2CircleShape circle;
  circle.m_radius = radius;
  const b2Transform at_origin(o, b2Rot(0));
  const uint32_t stamp = NextQueryStamp();
  for (b2Fixture* f : t_fixtures) {
    auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
    if (!c || !InMask(c, layerMask)) continue;
    const b2Shape* shape = f->GetShape();
    const b2Transform& xf = f->GetBody()->GetTransform();
    for (int32 child = 0; child < shape->GetChildCount(); ++child) {
      RaycastHit2D hit;
      bool found = false;
      // Tested before the cast because a shape overlapping at the start has no surface point to
      // report; it gets fraction 0 and a normal facing back along the sweep.
      if (b2TestOverlap(shape, child, &circle, 0, xf, at_origin)) {
        found = true;
        hit.fraction = 0;
        hit.point = origin;
        hit.normal = -dir;
        hit.centroid = origin;
      } else if (distance > 0) {
        b2ShapeCastInput in;
        in.proxyA.Set(shape, child);
        in.proxyB.Set(&circle, 0);
        in.transformA = xf;
        in.transformB = at_origin;
        // Only the circle moves, so `lambda` is the share of the sweep done at first touch: 0.25
        // of a distance of 10 puts its centre 2.5 along `dir`.
        in.translationB = move;
        b2ShapeCastOutput out;
        if (b2ShapeCast(&out, &in) && out.lambda <= 1) {
          found = true;
          hit.fraction = out.lambda;
          hit.point = V2(out.point);
          hit.centroid = origin + dir * (distance * out.lambda);
          Vec2 n = V2(out.normal).normalized();
          // Turns the normal, if needed, so that it points from the surface towards the circle's
          // centre.
          if (Vec2::Dot(n, hit.centroid - hit.point) < 0) n = -n;
          hit.normal = n;
        }
      }
      if (!found) continue;
      hit.collider = c;
      hit.distance = hit.fraction * distance;
      // The first hit on a collider takes a place in `hits`; later fixtures or edges of it replace
      // that hit only when nearer. `query_index` means something only while the stamp is this
      // query's.
      if (c->query_stamp != stamp) {
        c->query_stamp = stamp;
        c->query_index = static_cast<int>(hits.size());
        hits.push_back(hit);
      } else if (hit.fraction < hits[static_cast<size_t>(c->query_index)].fraction) {
        hits[static_cast<size_t>(c->query_index)] = hit;
      }
    }
  }
  // A start inside a chain outline touches no edge; the outline still counts as hit at once.
  for (Collider2D* c : loops_) {
    if (c->query_stamp == stamp || !InMask(c, layerMask) || !c->body()) continue;
    // EnclosesPoint is asked in the body's local space, hence the inverse transform.
    if (!c->EnclosesPoint(b2MulT(c->body()->GetTransform(), o))) continue;
    c->query_stamp = stamp;
    RaycastHit2D hit;
    hit.collider = c;
    hit.point = origin;
    hit.normal = -dir;
    hit.centroid = origin;
    hits.push_back(hit);
  }
  // Stable, so hits with equal fractions, such as several overlaps at the start, keep the order
  // they were found in.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    return a.fraction < b.fraction;
  });
  return hits;
}

namespace {

// `stamp` must be new for each query, as a collider already carrying it is taken as found and left
// out.
std::vector<Collider2D*> OverlapShape(b2World& world, const std::vector<Collider2D*>& loops,
                                      uint32_t stamp, const b2Shape& shape, const b2Transform& xf,
                                      b2Vec2 centre, int mask) {
  std::vector<Collider2D*> out;
  b2AABB box;
  shape.ComputeAABB(&box, xf, 0);
  t_fixtures.clear();
  AabbCollector collect(t_fixtures);
  world.QueryAABB(&collect, box);
  for (b2Fixture* f : t_fixtures) {
    auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
    if (!c || c->query_stamp == stamp || !InMask(c, mask)) continue;
    const b2Shape* other = f->GetShape();
    const b2Transform& fx = f->GetBody()->GetTransform();
    bool hit = false;
    for (int32 child = 0; !hit && child < other->GetChildCount(); ++child)
      hit = b2TestOverlap(other, child, &shape, 0, fx, xf);
    if (!hit) continue;
    c->query_stamp = stamp;
    out.push_back(c);
  }
  // Shapes wholly inside a chain outline touch none of its edges.
  for (Collider2D* c : loops) {
    if (c->query_stamp == stamp || !InMask(c, mask) || !c->body()) continue;
    // Testing the centre alone is enough: a shape that touches no edge lies wholly inside or
    // wholly outside the outline.
    if (!c->EnclosesPoint(b2MulT(c->body()->GetTransform(), centre))) continue;
    c->query_stamp = stamp;
    out.push_back(c);
  }
  return out;
}

}  // namespace

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 point, float radius, int layerMask) {
  if (!point.finite() || !std::isfinite(radius) || radius <= 0) return {};
  b2CircleShape circle;
  circle.m_radius = radius;
  return OverlapShape(*world_, loops_, NextQueryStamp(), circle, b2Transform(B2(point), b2Rot(0)),
                      B2(point), layerMask);
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 point, Vec2 size, float angle,
                                                  int layerMask) {
  if (!point.finite() || !size.finite() || !std::isfinite(angle)) return {};
  // A box thinner than the slop still tests as a thin box rather than as nothing.
  float hx = std::max(std::fabs(size.x) * 0.5f, b2_linearSlop);
  // A size of (4, 0) gives half extents of 2 and b2_linearSlop. The absolute value makes a
  // negative size act like a positive one.
  float hy = std::max(std::fabs(size.y) * 0.5f, b2_linearSlop);
  b2PolygonShape box;
  box.SetAsBox(hx, hy);
  return OverlapShape(*world_, loops_, NextQueryStamp(), box,
                      b2Transform(B2(point), b2Rot(angle * kDeg2Rad)), B2(point), layerMask);
}

namespace {

// Keeps the nearest hit without comparing fractions: the value returned to Box2D shortens the ray,
// so whatever is reported later is no farther away.
class ClosestRay final : public b2RayCastCallback {
 public:
  explicit ClosestRay(int mask) : mask_(mask) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                      float fraction) override {
    auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
    if (!c || !InMask(c, mask_)) return -1;  // ignore and go on
    hit.collider = c;
    hit.point = V2(point);
    hit.normal = V2(normal);
    hit.fraction = fraction;
    // After a hit at 0.6 the ray ends there, so a later report, say at 0.4, can simply overwrite
    // it.
    return fraction;
  }
  RaycastHit2D hit;

 private:
  int mask_;
};

}  // namespace

// Returns an empty hit for a missing direction or a distance that is not positive and finite.
// Unlike the circle and box queries it does not consult `loops_`, so starting inside an outline is
// not itself a hit.
RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  Vec2 dir = direction.finite() ? direction.normalized() : Vec2{};
  if (!origin.finite() || dir == Vec2{} || !std::isfinite(distance) || distance <= 0) return {};
  ClosestRay ray(layerMask);
  world_->RayCast(&ray, B2(origin), B2(origin + dir * distance));
  if (ray.hit) {
    ray.hit.distance = ray.hit.fraction * distance;
    // A ray has no radius, so the centre at the hit is the hit point.
    ray.hit.centroid = ray.hit.point;
  }
  return ray.hit;
}

}  // namespace engine
