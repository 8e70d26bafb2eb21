#include "engine/core/object.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace engine {
namespace {

// Mutable static: the next object id, counted across engines so ids never repeat.
std::atomic<uint64_t> g_next_id{1};

// Objects are made and destroyed on the main thread; the lock only guards tests that build
// objects on several threads at once.
struct ObjectRegistry {
  std::mutex mutex;
  std::unordered_map<uint64_t, Object*> objects;
};
ObjectRegistry& TheRegistry() {
  // Mutable static: every live object by id, whichever engine made it (ids never repeat).
  static ObjectRegistry registry;
  return registry;
}
std::mutex& RegistryMutex() {
  return TheRegistry().mutex;
}
std::unordered_map<uint64_t, Object*>& Registry() {
  return TheRegistry().objects;
}

}  // namespace

Object::Object() : id_(g_next_id++), token_(std::make_shared<LifeToken>()) {
  token_->object = this;
  std::lock_guard lock(RegistryMutex());
  Registry().emplace(id_, this);
}

Object::~Object() {
  token_->object = nullptr;
  std::lock_guard lock(RegistryMutex());
  Registry().erase(id_);
}

void Object::Invalidate() {
  alive_ = false;
  token_->object = nullptr;
}

Object* Object::FindById(uint64_t id) {
  std::lock_guard lock(RegistryMutex());
  auto it = Registry().find(id);
  if (it == Registry().end()) return nullptr;
  return it->second->alive() ? it->second : nullptr;
}

}  // namespace engine
