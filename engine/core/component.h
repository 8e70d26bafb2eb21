// Component: a behaviour attached to a scene object. The engine calls the hooks below in the
// order written down in engine/core/lifecycle.h; every hook is empty by default.
//
// A concrete behaviour starts its class body with KAVRO_COMPONENT(ClassName), which names its
// class, gives it its type id (for lookups, see ComponentAs below) and lets the engine skip hooks
// it does not override. The name scene files use for the type (its data name) is given where the
// type is registered (engine/core/type_registry.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/fields.h"
#include "engine/core/message.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
struct Collision2D;
class Collider2D;

// The identity of a behaviour class that declares KAVRO_COMPONENT: the address of a tag the macro
// puts in that class, one per program whichever file asks.
using ComponentTypeId = const void*;

enum HookBits : uint32_t {
  kHookUpdate = 1u << 0,
  kHookFixedUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
  kListedByEngine = 1u << 3,  // see Component::kListedByEngine
  // Contact hooks the class overrides; the physics calls no other behaviour's (see
  // engine/physics/contact_book.h).
  kHookCollisionEnter = 1u << 4,
  kHookCollisionStay = 1u << 5,
  kHookCollisionExit = 1u << 6,
  kHookTriggerEnter = 1u << 7,
  kHookTriggerStay = 1u << 8,
  kHookTriggerExit = 1u << 9,
  kContactHooks = 0x3Fu << 4,
};

class Component : public Object {
 public:
  ~Component() override;

  // The data name the type was registered under, as scene and template files write it; the C++
  // class name for a type no registry lists.
  const char* TypeName() const { return type_name_ ? type_name_ : CppName(); }
  virtual const char* CppName() const = 0;
  // A new, default-constructed behaviour of the same type (for instantiating copies).
  virtual std::unique_ptr<Component> NewInstance() const = 0;
  // The size of the class NewInstance makes: where a copy finds the members its fields live in.
  virtual std::size_t ObjectSize() const = 0;
  virtual uint32_t HookMask() const = 0;
  // The id of the KAVRO_COMPONENT class this behaviour was made as.
  virtual ComponentTypeId TypeId() const = 0;
  // A class that sets this to true is listed by the engine while live (Engine::Listed), for the
  // modules that visit every one of them each frame and would otherwise search the scene.
  static constexpr bool kListedByEngine = false;

  // Scene-set fields (see engine/core/fields.h).
  virtual void Fields(FieldIO&) {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool) {}

  // Contacts, delivered after the physics step that found them.
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionStay2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnTriggerStay2D(Collider2D&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}

  // A broadcast message; return true when this behaviour has a receiver for `name`.
  virtual bool OnMessage(std::string_view /*name*/, const MessageArg& /*arg*/) { return false; }

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool awake() const { return awoken_; }
  bool started() const { return started_; }
  // Started, enabled and on an active object: the frame hooks run.
  bool runsHooks() const { return runs_hooks_; }

  template <class T>
  T* GetComponent() const;

  // Resumable routines owned by this behaviour; they stop when its object is deactivated or it
  // is destroyed. The routine runs at once up to its first wait.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  // Delayed and repeating calls by name (scaled time). A repeat rate of 0 calls once.
  void Invoke(const std::string& name, float delay, std::function<void()> fn);
  void InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Engine;
  friend class SceneBuilder;
  friend class TypeRegistry;
  GameObject* object_ = nullptr;
  const char* type_name_ = nullptr;  // a registry's data name (static storage), once known
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enable_called_ = false;  // OnEnable ran and OnDisable has not yet
  // Started, enabled on an active object and alive: the one flag the frame loop reads, kept on
  // the behaviour itself so the hottest loop of the frame never visits the object.
  bool runs_hooks_ = false;
  bool destroy_called_ = false;
};

template <class T>
constexpr uint32_t HookMaskOf() {
  uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
    m |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
    m |= kHookLateUpdate;
  if constexpr (T::kListedByEngine) m |= kListedByEngine;
  using CollisionHook = void (Component::*)(const Collision2D&);
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter2D), CollisionHook>)
    m |= kHookCollisionEnter;
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionStay2D), CollisionHook>)
    m |= kHookCollisionStay;
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionExit2D), CollisionHook>)
    m |= kHookCollisionExit;
  using TriggerHook = void (Component::*)(Collider2D&);
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter2D), TriggerHook>)
    m |= kHookTriggerEnter;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay2D), TriggerHook>) m |= kHookTriggerStay;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit2D), TriggerHook>) m |= kHookTriggerExit;
  return m;
}

// A class that declares KAVRO_COMPONENT itself (not one that only inherits it).
template <class T>
concept DeclaresComponentType =
    std::is_same_v<typename std::remove_cv_t<T>::KavroComponentClass, std::remove_cv_t<T>>;

namespace detail {

// Whether an object of c's exact class is a T. Worked out by dynamic_cast on the first object of
// each class met and kept: a fact about the program's classes, which never goes stale. Keyed by
// the exact class (typeid), not by type id, since a subclass that skips KAVRO_COMPONENT shares
// its parent's id but may add bases. One table per thread, so no lookup needs a lock.
template <class T>
bool IsKindOf(Component* c) {
  thread_local std::unordered_map<const std::type_info*, bool> known;
  auto [it, fresh] = known.try_emplace(&typeid(*c), false);
  if (fresh) it->second = dynamic_cast<T*>(c) != nullptr;
  return it->second;
}

}  // namespace detail

// `c` as a T, or null: what every component lookup (GetComponent and the rest) matches with.
//   - T declares KAVRO_COMPONENT: one comparison of type ids. The macro's TypeId() is final, so no
//     class below T declares an id of its own: every behaviour with T's id is a T (a subclass
//     that skips the macro keeps T's id and is still a T), and every T has T's id.
//   - T is an abstract base (Collider2D, Graphic) or an interface (a pointer-event handler):
//     such a class has no id of its own. Whether c's exact class is a T is asked once per class
//     and remembered (detail::IsKindOf); only a match is cast, and only an interface, which sits
//     beside Component rather than below it, needs dynamic_cast for that.
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
    return c;
  } else if constexpr (DeclaresComponentType<T>) {
    return c->TypeId() == T::StaticTypeId() ? static_cast<T*>(c) : nullptr;
  } else if constexpr (std::is_base_of_v<Component, T>) {
    return detail::IsKindOf<T>(c) ? static_cast<T*>(c) : nullptr;
  } else {
    return detail::IsKindOf<T>(c) ? dynamic_cast<T*>(c) : nullptr;
  }
}

}  // namespace engine

#define KAVRO_COMPONENT(ClassName)                                    \
 public:                                                              \
  static constexpr const char* kClassName = #ClassName;               \
  const char* CppName() const override {                              \
    return kClassName;                                                \
  }                                                                   \
  std::unique_ptr<::engine::Component> NewInstance() const override { \
    return std::make_unique<ClassName>();                             \
  }                                                                   \
  std::size_t ObjectSize() const override {                           \
    return sizeof(ClassName);                                         \
  }                                                                   \
  uint32_t HookMask() const override {                                \
    return ::engine::HookMaskOf<ClassName>();                         \
  }                                                                   \
  using KavroComponentClass = ClassName;                              \
  static constexpr char kTypeIdTag = 0;                               \
  static ::engine::ComponentTypeId StaticTypeId() {                   \
    return &kTypeIdTag;                                               \
  }                                                                   \
  ::engine::ComponentTypeId TypeId() const final {                    \
    return &kTypeIdTag;                                               \
  }                                                                   \
                                                                      \
 private:
