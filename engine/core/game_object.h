// GameObject: a named scene object with a transform, a tag, a layer, an active flag, children and
// behaviours. Transform: its place in the hierarchy and its local position, rotation and scale.
//
// Objects are made by the engine (Engine::CreateObject, Instantiate, scene loads) or, for
// templates, by the resources; a parent owns its children and an object owns its behaviours.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Engine;

class Transform {
 public:
  GameObject& gameObject() const { return *owner_; }

  Vec3 localPosition() const { return local_position_; }
  void SetLocalPosition(Vec3 p) { local_position_ = p; }
  Quat localRotation() const { return local_rotation_; }
  void SetLocalRotation(Quat q) { local_rotation_ = q.normalized(); }
  Vec3 localEulerAngles() const { return local_rotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vec3 e) { local_rotation_ = Quat::Euler(e); }
  Vec3 localScale() const { return local_scale_; }
  void SetLocalScale(Vec3 s) { local_scale_ = s; }

  Vec3 position() const;
  void SetPosition(Vec3 p);
  Quat rotation() const;
  void SetRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
  // Product of the scales up the hierarchy (exact for unrotated or uniformly scaled parents).
  Vec3 lossyScale() const;

  Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
  Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
  Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  void Translate(Vec3 world_delta) { SetPosition(position() + world_delta); }

  Transform* parent() const;
  // Keeps the world pose by default, as engines do.
  void SetParent(Transform* parent, bool world_position_stays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  // A child by name or by a path of names ("Panel/Button"); null when absent.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* other) const;

 private:
  friend class GameObject;
  friend class SceneBuilder;
  explicit Transform(GameObject* owner) : owner_(owner) {}
  GameObject* owner_;
  Vec3 local_position_{};
  Quat local_rotation_{};
  Vec3 local_scale_{1, 1, 1};
};

class GameObject : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const { return active_in_hierarchy_; }
  void SetActive(bool active);

  // Live: in a scene (or kept across loads), as opposed to a template held by the resources.
  bool live() const { return live_; }
  bool keptAcrossLoads() const { return kept_; }

  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  std::string path() const;

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  Component* AttachComponent(std::unique_ptr<Component> c);

  // Lookups by behaviour type match through ComponentAs (engine/core/component.h): an exact
  // type-id comparison for a class that declares KAVRO_COMPONENT, dynamic_cast for an abstract
  // base or an interface. Destroyed behaviours are never found.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (c->alive())
        if (auto* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (c->alive())
        if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool include_inactive = false) const;
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls OnMessage(name, arg) on every behaviour of this object and of its active descendants;
  // returns how many behaviours had a receiver.
  int BroadcastMessage(std::string_view name, const MessageArg& arg = {});
  // The same on this object alone.
  int SendMessage(std::string_view name, const MessageArg& arg = {});

 private:
  friend class Engine;
  friend class Transform;
  friend class Resources;
  friend class SceneBuilder;
  explicit GameObject(std::string name);

  void UpdateHierarchyActivation(std::vector<GameObject*>& became_active,
                                 std::vector<GameObject*>& became_inactive);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool live_ = false;
  bool kept_ = false;
  bool doomed_ = false;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_{this};
};

template <class T>
T* GameObject::GetComponentInChildren(bool include_inactive) const {
  if (!include_inactive && !active_in_hierarchy_) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (auto& c : children_)
    if (c->alive())
      if (auto* t = c->GetComponentInChildren<T>(include_inactive)) return t;
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool include_inactive) const {
  if (!include_inactive && !active_in_hierarchy_) return;
  for (auto* t : GetComponents<T>()) out.push_back(t);
  for (auto& c : children_)
    if (c->alive()) c->GetComponentsInChildren<T>(out, include_inactive);
}

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

}  // namespace engine
