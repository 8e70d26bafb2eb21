/*
 * Runs the object tree: activation, messages to behaviours, and poses worked out on demand by
 * walking parent links. No world pose is cached, so each world read or write climbs to the root,
 * while the active-in-hierarchy flag is stored and must be refreshed downwards after a change.
 * Live objects hand activation, reparenting and behaviour events to the current Engine; templates
 * change their own fields directly. Component's timer and routine calls forward to that same
 * engine.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

// Clearing in the body lets behaviour destructors run while transform_ and name_ still exist; left
// to implicit member destruction, transform_ would go first, being declared last.
GameObject::~GameObject() {
  // Behaviours go before the object they sit on; children go with their parent.
  components_.clear();
  children_.clear();
}

// A live object's change goes to the engine; otherwise only the flags are refreshed and both lists
// are dropped, so no callbacks run.
void GameObject::SetActive(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  if (live_ && Engine::Current()) {
    Engine::Current()->OnActivationChanged(this);
  } else {
    std::vector<GameObject*> on, off;
    UpdateHierarchyActivation(on, off);
  }
}

// Works top-down, because a child reads its parent's flag, which must already be right. Objects
// whose flag flips are listed with parents ahead of their descendants.
void GameObject::UpdateHierarchyActivation(std::vector<GameObject*>& became_active,
                                           std::vector<GameObject*>& became_inactive) {
  bool now = active_self_ && (!parent_ || parent_->active_in_hierarchy_);
  if (now != active_in_hierarchy_) {
    active_in_hierarchy_ = now;
    (now ? became_active : became_inactive).push_back(this);
  }
  for (auto& c : children_) c->UpdateHierarchyActivation(became_active, became_inactive);
}

std::string GameObject::path() const {
  if (!parent_) return name_;
  return parent_->path() + "/" + name_;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->object_ = this;
  if (Engine::Current()) Engine::Current()->types().Name(*raw);
  components_.push_back(std::move(c));
  if (live_ && Engine::Current()) Engine::Current()->OnComponentAttached(raw);
  return raw;
}

int GameObject::SendMessage(std::string_view name, const MessageArg& arg) {
  int handled = 0;
  // Receivers may add behaviours; index so the list can grow under us.
  for (size_t i = 0; i < components_.size(); ++i) {
    // Take the raw pointer: a push_back during OnMessage can move the vector's storage but not the
    // behaviour itself. Behaviours appended meanwhile get the message too.
    Component* c = components_[i].get();
    if (c->alive() && c->OnMessage(name, arg)) ++handled;
  }
  return handled;
}

int GameObject::BroadcastMessage(std::string_view name, const MessageArg& arg) {
  if (!alive() || !active_in_hierarchy_) return 0;
  int handled = SendMessage(name, arg);
  // Collected after this object's own handlers ran, so children they added are included. One
  // child's handler may destroy a sibling, whose Ref then reads as null and is skipped.
  std::vector<Ref<GameObject>> kids;
  kids.reserve(children_.size());
  for (auto& c : children_) kids.emplace_back(c.get());
  for (auto& k : kids)
    if (k) handled += k->BroadcastMessage(name, arg);
  return handled;
}

// Transform

Transform* Transform::parent() const {
  return owner_->parent_ ? &owner_->parent_->transform_ : nullptr;
}

// Scale, then rotate, then translate, then repeat in the parent's space. With local position
// (1,0,0), scale 2 and no rotation, (3,0,0) becomes (7,0,0) in the parent.
Vec3 Transform::TransformPoint(Vec3 p) const {
  Vec3 local = local_position_ + local_rotation_ * Vec3::Scale(local_scale_, p);
  return owner_->parent_ ? owner_->parent_->transform_.TransformPoint(local) : local;
}

// Undoes TransformPoint from the root down, in reverse order: (7,0,0) minus position (1,0,0),
// divided by scale 2, gives back (3,0,0). An axis with zero scale can't be undone and yields 0.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 in_parent =
      owner_->parent_ ? owner_->parent_->transform_.InverseTransformPoint(world) : world;
  Vec3 r = local_rotation_.inverse() * (in_parent - local_position_);
  auto inv = [](float s) { return s != 0 ? 1.0f / s : 0.0f; };
  return {r.x * inv(local_scale_.x), r.y * inv(local_scale_.y), r.z * inv(local_scale_.z)};
}

Vec3 Transform::position() const {
  return owner_->parent_ ? owner_->parent_->transform_.TransformPoint(local_position_)
                         : local_position_;
}

void Transform::SetPosition(Vec3 p) {
  local_position_ = owner_->parent_ ? owner_->parent_->transform_.InverseTransformPoint(p) : p;
}

Quat Transform::rotation() const {
  return owner_->parent_ ? owner_->parent_->transform_.rotation() * local_rotation_
                         : local_rotation_;
}

void Transform::SetRotation(Quat q) {
  local_rotation_ =
      (owner_->parent_ ? owner_->parent_->transform_.rotation().inverse() * q : q).normalized();
}

Vec3 Transform::lossyScale() const {
  Vec3 s = local_scale_;
  for (GameObject* p = owner_->parent_; p; p = p->parent_)
    s = Vec3::Scale(s, p->transform_.local_scale_);
  return s;
}

// Rejects cycles, moves the object, then optionally rewrites the local values so the world pose is
// kept. A null parent means the top level, which only live objects may move to.
void Transform::SetParent(Transform* parent, bool world_position_stays) {
  GameObject* child = owner_;
  GameObject* np = parent ? parent->owner_ : nullptr;
  if (np == child->parent_) return;
  // Starts at the new parent itself, so parenting an object to itself is refused as well.
  for (GameObject* p = np; p; p = p->parent_)
    if (p == child) {
      Log::Error("SetParent: '{}' cannot become a child of its own descendant", child->path());
      return;
    }
  // Read before the move, since these are computed through the current parent_.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  if (child->live_ || (np && np->live_)) {
    if (!Engine::Current()) return;
    Engine::Current()->Reparent(child, np);
  } else {
    // Templates being built: move between parents only (a template root has no owner to leave).
    GameObject* old = child->parent_;
    if (!old || !np) {
      Log::Error("SetParent: template object '{}' can only move between parents", child->path());
      return;
    }
    for (auto it = old->children_.begin(); it != old->children_.end(); ++it) {
      if (it->get() == child) {
        // Equal parents returned early, so old and np differ and this push_back cannot invalidate
        // it. The moved-from slot stays empty until erase drops it.
        np->children_.push_back(std::move(*it));
        old->children_.erase(it);
        break;
      }
    }
    child->parent_ = np;
    std::vector<GameObject*> on, off;
    child->UpdateHierarchyActivation(on, off);
  }
  if (world_position_stays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = np ? np->transform_.lossyScale() : Vec3{1, 1, 1};
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    // World scale 2 under a parent of world scale 4 gives local 0.5; a zero parent axis keeps the
    // world value undivided.
    local_scale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
}

int Transform::childCount() const {
  int n = 0;
  for (auto& c : owner_->children_)
    if (c->alive()) ++n;
  return n;
}

Transform* Transform::GetChild(int index) const {
  int n = 0;
  for (auto& c : owner_->children_) {
    if (!c->alive()) continue;
    if (n++ == index) return &c->transform_;
  }
  return nullptr;
}

// "Panel/Button" finds a living child Panel, then Button under it. Empty parts and "." are
// skipped, so an empty path returns this transform. Among children of the same name only the first
// living one is searched.
Transform* Transform::Find(std::string_view path) const {
  const GameObject* cur = owner_;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    const GameObject* next = nullptr;
    for (auto& c : cur->children_)
      if (c->alive() && c->name_ == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(&cur->transform_);
}

// Starts at the object itself, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
  for (const GameObject* p = owner_; p; p = p->parent_)
    if (&p->transform_ == other) return true;
  return false;
}

// Component

Component::~Component() = default;

Transform& Component::transform() const {
  return object_->transform();
}
const std::string& Component::name() const {
  return object_->name();
}
const std::string& Component::tag() const {
  return object_->tag();
}
bool Component::CompareTag(std::string_view t) const {
  return object_->CompareTag(t);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && object_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (object_ && object_->live() && Engine::Current())
    Engine::Current()->OnComponentEnabledChanged(this);
}

RoutineId Component::StartCoroutine(Routine routine) {
  if (!Engine::Current()) return 0;
  return Engine::Current()->StartRoutine(this, std::move(routine));
}
void Component::StopCoroutine(RoutineId id) {
  if (Engine::Current()) Engine::Current()->StopRoutine(id);
}
void Component::StopAllCoroutines() {
  if (Engine::Current()) Engine::Current()->StopRoutines(this);
}
void Component::Invoke(const std::string& n, float delay, std::function<void()> fn) {
  if (Engine::Current()) Engine::Current()->AddInvoke(this, n, delay, 0, std::move(fn));
}
void Component::InvokeRepeating(const std::string& n, float delay, float rate,
                                std::function<void()> fn) {
  if (Engine::Current()) Engine::Current()->AddInvoke(this, n, delay, rate, std::move(fn));
}
void Component::CancelInvoke(const std::string& n) {
  if (Engine::Current()) Engine::Current()->CancelInvokes(this, &n);
}
void Component::CancelInvoke() {
  if (Engine::Current()) Engine::Current()->CancelInvokes(this, nullptr);
}
bool Component::IsInvoking(const std::string& n) const {
  return Engine::Current() && Engine::Current()->HasInvoke(this, n);
}

namespace detail {

GameObject* ObjectOf(Component* c) {
  return c ? &c->gameObject() : nullptr;
}

// Has no alive() test of its own, unlike GameObject::GetComponent, so cast is given each behaviour
// up to the first match and must turn down destroyed ones itself if they are unwanted.
Component* FindComponent(GameObject* o, const std::function<Component*(Component*)>& cast) {
  for (auto& c : o->components())
    if (Component* r = cast(c.get())) return r;
  return nullptr;
}

std::string ObjectPath(const GameObject* o) {
  return o ? o->path() : "(none)";
}

}  // namespace detail
}  // namespace engine
