/*
 * Places a collider's fixtures on one of three Box2D bodies: that of the nearest usable
 * Rigidbody2D, a static body shared by a group, or a static body of its own. Build picks the body,
 * works out the object's frame on it and has the subclass add fixtures through BuildShapes;
 * Unbuild undoes this. body_ points at whichever body is in use and is null while unbuilt, while
 * own_body_ and group_body_ record who must release it. Setters go through Rebuild, and Reshape is
 * a shortcut that can keep fixtures when a static collider has not moved.
 */
#include "engine/physics/collider2d.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

// After OnDestroy has run, body_ and group_body_ are already null, so this second Unbuild destroys
// no fixture and releases no group twice.
Collider2D::~Collider2D() {
  Unbuild(false);
  if (world_) world_->ForgetCollider(this);
}

void Collider2D::Fields(FieldIO& io) {
  io("isTrigger", is_trigger_)("offset", offset_, kWorldSpan)(
      "density", density_, Range{0.0f, 1e6f})("friction", friction_, Range{0.0f, 1e3f})(
      "bounciness", bounciness_, Range{0.0f, 10.0f});
}

void Collider2D::OnEnable() {
  Build();
}
void Collider2D::OnDisable() {
  Unbuild(false);
}

void Collider2D::OnDestroy() {
  Unbuild(false);
  if (world_) world_->ForgetCollider(this);
}

void Collider2D::SetIsTrigger(bool t) {
  if (t == is_trigger_) return;
  is_trigger_ = t;
  Rebuild();
}

void Collider2D::SetOffset(Vec2 o) {
  offset_ = o;
  Rebuild();
}

void Collider2D::SetStaticBodyGroup(int64_t group) {
  // All negative values become -1, so going from -1 to -5 is no change and causes no rebuild.
  if (group < 0) group = -1;
  if (group == body_group_) return;
  body_group_ = group;
  Rebuild();
}

// A collider that is not awake or enabled is left alone; the changed fields are picked up when
// OnEnable builds it.
void Collider2D::Rebuild() {
  if (!alive() || !awake() || !isActiveAndEnabled() || !gameObject().live()) return;
  Unbuild(true);
  Build();
}

void Collider2D::Reshape() {
  if (!alive() || !awake() || !isActiveAndEnabled() || !gameObject().live()) return;
  const bool ownStatic = body_ && body_ == own_body_;
  const bool grouped = body_ && body_ == group_body_;
  // A non-null body_ implies that world_ is set, so testing body_ first keeps the locked() call
  // from reading a null world.
  if (!body_ || building_ || rigidbody_ || !(ownStatic || grouped) || world_->locked()) {
    Rebuild();
    return;
  }
  const Transform& t = gameObject().transform();
  const Vec3 wp = t.position();
  const float wa = t.eulerAngles().z * kDeg2Rad;
  const Vec3 ls = t.lossyScale();
  // Kept fixtures are where the last build put them, so the object must not have moved since.
  const bool moved =
      ownStatic ? own_body_->GetPosition() != b2Vec2(wp.x, wp.y) || own_body_->GetAngle() != wa
                : built_position_.x != wp.x || built_position_.y != wp.y || built_angle_ != wa;
  if (moved || ls.x != built_scale_.x || ls.y != built_scale_.y) {
    Rebuild();
    return;
  }
  // Whether the collider has loops can change with its shapes, so it leaves the loop list here and
  // joins again below if HasLoops still holds.
  world_->RemoveLoop(&loop_slot_);
  layer_ = gameObject().layer();
  ShapeFrame frame;
  frame.scale = built_scale_;
  if (ownStatic) {
    frame.to_body.SetIdentity();
  } else {
    frame.to_body = built_to_body_;
  }
  frame.static_body = true;
  previous_.clear();
  // fixtures_ starts empty and refills through Keep and Add. Keep and Discard null the entry they
  // handle, so the sweep after ReshapeShapes destroys only what was left over.
  previous_.swap(fixtures_);
  building_ = true;
  ReshapeShapes(frame, previous_);
  building_ = false;
  for (b2Fixture*& f : previous_) Discard(f);
  previous_.clear();
  if (HasLoops()) world_->AddLoop(this, &loop_slot_);
}

void Collider2D::ReshapeShapes(const ShapeFrame& frame, std::vector<b2Fixture*>& previous) {
  for (b2Fixture*& f : previous) Discard(f);
  BuildShapes(frame);
}

void Collider2D::Keep(b2Fixture*& f) {
  if (!f) return;
  fixtures_.push_back(f);
  f = nullptr;
}

void Collider2D::Discard(b2Fixture*& f) {
  if (!f) return;
  // Destroying a fixture ends its contacts; the world hears of it and queues the exits.
  if (body_) body_->DestroyFixture(f);
  f = nullptr;
}

void Collider2D::Build() {
  if (body_ || building_) return;
  if (!alive() || !gameObject().live() || !gameObject().activeInHierarchy()) return;
  world_ = &Physics2D::Get();
  if (world_->locked()) {
    Log::Error("{}: {} cannot be built during the physics step", gameObject().path(), TypeName());
    return;
  }
  GameObject& go = gameObject();
  const Transform& t = go.transform();
  Vec3 wp = t.position();
  float wa = t.eulerAngles().z * kDeg2Rad;
  if (!wp.finite() || !std::isfinite(wa)) {
    Refuse("position", "the object is at a non-finite position");
    return;
  }
  Vec3 ls = t.lossyScale();
  ShapeFrame frame;
  frame.scale = {ls.x, ls.y};
  built_scale_ = frame.scale;

  rigidbody_ = nullptr;
  // The search starts at the collider's own object and passes over bodies that are not usable, so
  // an ancestor further up can still be chosen.
  for (GameObject* o = &go; o; o = o->parent())
    if (auto* rb = o->GetComponent<Rigidbody2D>(); rb && rb->usable()) {
      rigidbody_ = rb;
      break;
    }
  // This can be null even when a Rigidbody2D was found; the static branches below then clear
  // rigidbody_.
  b2Body* rb_body = rigidbody_ ? rigidbody_->EnsureBody() : nullptr;
  if (rb_body) {
    // Shapes go into the body's space.
    frame.to_body = b2MulT(rb_body->GetTransform(), b2Transform(b2Vec2(wp.x, wp.y), b2Rot(wa)));
    frame.static_body = rigidbody_->bodyType() == RigidbodyType2D::Static;
    body_ = rb_body;
    rigidbody_->AttachCollider(this);
    world_->RemoveSync(&sync_slot_);
    if (own_body_) {
      world_->world().DestroyBody(own_body_);
      own_body_ = nullptr;
    }
  } else if (body_group_ >= 0) {
    rigidbody_ = nullptr;
    if (own_body_) {
      world_->world().DestroyBody(own_body_);
      own_body_ = nullptr;
    }
    // The object stays watched, in the same place among the watched ones as a body of its own
    // would be, so that moving it rebuilds the shapes where it now is.
    if (sync_slot_ >= 0) {
      world_->SetSyncBody(sync_slot_, nullptr, this);
    } else {
      world_->AddSync(&go, nullptr, false, &sync_slot_, this);
    }
    world_->MarkSynced(sync_slot_);
    group_body_ = world_->AcquireGroupBody(body_group_, b2Vec2(wp.x, wp.y), wa);
    // SetStaticBodyGroup changes body_group_ before the old shapes are taken down, so Unbuild
    // needs this copy to release the group that was really acquired.
    built_group_ = body_group_;
    frame.to_body = b2MulT(group_body_->GetTransform(), b2Transform(b2Vec2(wp.x, wp.y), b2Rot(wa)));
    frame.static_body = true;
    built_position_ = wp;
    built_angle_ = wa;
    built_to_body_ = frame.to_body;
    body_ = group_body_;
  } else {
    rigidbody_ = nullptr;
    if (!own_body_) {
      b2BodyDef def;
      def.type = b2_staticBody;
      own_body_ = world_->world().CreateBody(&def);
      if (sync_slot_ >= 0) {
        world_->SetSyncBody(sync_slot_, own_body_, nullptr);
      } else {
        world_->AddSync(&go, own_body_, false, &sync_slot_);
      }
    }
    // A body kept by Rebuild may still be at the old place, so it is moved each time. The object's
    // space and the body's then coincide, hence the identity frame.
    own_body_->SetTransform(b2Vec2(wp.x, wp.y), wa);
    world_->MarkSynced(sync_slot_);
    frame.to_body.SetIdentity();
    frame.static_body = true;
    body_ = own_body_;
  }
  layer_ = go.layer();
  // Given once and kept through later rebuilds.
  if (!serial_) serial_ = world_->NextSerial();
  if (collider_slot_ < 0) world_->AddCollider(this, &collider_slot_);
  building_ = true;
  BuildShapes(frame);
  building_ = false;
  if (HasLoops()) world_->AddLoop(this, &loop_slot_);
  if (rigidbody_) rigidbody_->OnFixturesChanged();
}

b2Fixture* Collider2D::Add(const b2Shape& shape) {
  if (!body_) return nullptr;
  b2FixtureDef def;
  def.shape = &shape;
  // A density that is zero, negative or not finite becomes 1, while bad friction and bounciness
  // become 0.
  def.density = density_ > 0 && std::isfinite(density_) ? density_ : 1;
  def.friction = std::isfinite(friction_) && friction_ > 0 ? friction_ : 0;
  def.restitution = std::isfinite(bounciness_) && bounciness_ > 0 ? bounciness_ : 0;
  def.isSensor = is_trigger_;
  // Each fixture points back to its collider without owning it, so the fixtures must be gone
  // before the collider is freed.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  fixtures_.push_back(body_->CreateFixture(&def));
  return fixtures_.back();
}

// Fixtures go first, while body_ is still known, and only then is the Rigidbody2D told or the
// group released. With keep_own_body the static body, its sync entry and the collider's slot stay
// for the Build that follows.
void Collider2D::Unbuild(bool keep_own_body) {
  if (world_) world_->RemoveLoop(&loop_slot_);
  if (body_) {
    // Destroying the fixtures ends their contacts; the world hears of it and queues the exits.
    for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
    fixtures_.clear();
    if (rigidbody_) {
      rigidbody_->DetachCollider(this);
      rigidbody_->OnFixturesChanged();
    }
    body_ = nullptr;
    rigidbody_ = nullptr;
  }
  if (group_body_) {
    group_body_ = nullptr;
    if (world_) world_->ReleaseGroupBody(built_group_);
  }
  if (!keep_own_body && world_) {
    world_->RemoveSync(&sync_slot_);
    if (own_body_) {
      world_->world().DestroyBody(own_body_);
      own_body_ = nullptr;
    }
    world_->RemoveCollider(&collider_slot_);
  }
}

// Unlike Unbuild, this does not call back into the Rigidbody2D. With body_ null, a later Unbuild
// skips the fixtures.
void Collider2D::DropShapes() {
  if (world_) world_->RemoveLoop(&loop_slot_);
  if (body_ && body_ != own_body_)
    for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
  fixtures_.clear();
  body_ = nullptr;
  rigidbody_ = nullptr;
}

namespace {

uint32_t ContactHooksOf(const GameObject& go) {
  uint32_t m = 0;
  for (const auto& c : go.components()) m |= c->HookMask();
  return m & kContactHooks;
}

}  // namespace

uint32_t Collider2D::ContactHooks() const {
  const GameObject& go = gameObject();
  const auto& list = go.components();
  const uint64_t back = list.empty() ? 0 : list.back()->id();
  // listen_size_ starts at the largest size_t, so the first call always fills the cache. The last
  // id catches a list whose length is the same but whose end differs.
  if (list.size() != listen_size_ || back != listen_back_) {
    listen_size_ = list.size();
    listen_back_ = back;
    listens_ = ContactHooksOf(go);
  }
  // The body's object has its own behaviour list, which this cache does not watch, so its hooks
  // are gathered on every call.
  if (rigidbody_ && &rigidbody_->gameObject() != &go)
    return listens_ | ContactHooksOf(rigidbody_->gameObject());
  return listens_;
}

void Collider2D::Refilter() {
  // layer_ is a copy taken at build time and is refreshed before Box2D is asked to filter the
  // fixtures' contacts again.
  layer_ = gameObject().layer();
  for (b2Fixture* f : fixtures_) f->Refilter();
}

// Only logs; the caller must itself return without adding a shape, as Build does for a non-finite
// position.
void Collider2D::Refuse(const char* field, const std::string& why) const {
  Log::Error("{}: {}.{}: {}; the collider has no shape", gameObject().path(), TypeName(), field,
             why);
}

}  // namespace engine
