// Base of everything that lives in a scene (objects and their behaviours), and Ref<T>, the
// reference a behaviour keeps to another one.
//
// A Ref reads as null once its target is destroyed, even when the memory is reclaimed later at the
// end of the frame, so a behaviour may hold references to objects that go away under it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

struct LifeToken {
  Object* object = nullptr;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint64_t id() const { return id_; }
  // False from the moment Destroy takes effect (or DestroyImmediate is called).
  bool alive() const { return alive_; }
  const std::shared_ptr<LifeToken>& token() const { return token_; }

  // Looks a live object up by id (clones use ids to remap references); null when gone.
  static Object* FindById(uint64_t id);

 protected:
  // Called when the object is destroyed: every Ref to it reads null from here on.
  void Invalidate();

 private:
  uint64_t id_;
  bool alive_ = true;  // mirrors the token, without the extra memory access in hot loops
  std::shared_ptr<LifeToken> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: implicit on purpose, like a pointer
    if (target) token_ = static_cast<const Object*>(target)->token();
  }
  template <class U>
  Ref(const Ref<U>& other) : token_(other.token_) {
    static_assert(std::is_base_of_v<T, U>);
  }

  T* get() const { return token_ ? static_cast<T*>(token_->object) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { token_.reset(); }

 private:
  template <class U>
  friend class Ref;
  std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
