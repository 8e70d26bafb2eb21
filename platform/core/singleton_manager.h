// SingletonManager<T>: a service whose one instance is a scene object made on demand.
//
//   class SystemUtil : public pqutil::SingletonManager<SystemUtil> {
//     KAVRO_COMPONENT(SystemUtil)
//     ...
//   };
//   SystemUtil* s = SystemUtil::SingletonAndCreate(/*relocate=*/true, /*keep=*/true);
//
// SingletonAndCreate adopts a T already in the scene (moving it under the holder when `relocate`
// or `keep` is set) or makes a new object named after T's data name under the holder, which wakes
// and initialises it at once. A T that wakes on its own (placed in a scene) claims the instance
// slot if it is free. The slot reads as empty once its object is destroyed (for example with a
// holder that went with the scene), and the next SingletonAndCreate makes a new one. Main thread
// only.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/single_instance.h"
#include "platform/core/singleton_base.h"

namespace pqutil {

template <class T>
class SingletonManager : public SingletonBase {
 public:
  // The instance, or null.
  static T* Singleton() { return ms_instance.get(); }

  // The instance, made first when there is none. Null only when no engine is running.
  static T* SingletonAndCreate(bool relocate, bool keep) {
    if (ms_instance) return ms_instance.get();
    auto* eng = engine::Engine::Current();
    if (!eng) {
      engine::Log::Error("[SingletonManager] {}: no engine is running", DataName());
      return nullptr;
    }
    engine::GameObject* holder = FindAndCreateManager(kHolderName, keep);
    T* found = eng->template FindObjectOfType<T>();
    if (!found) {
      engine::GameObject* object = eng->CreateObject(DataName(), &holder->transform());
      found = object->template AddComponent<T>();
    } else if (relocate || keep) {
      found->transform().SetParent(&holder->transform());
      // Adopted while its scene wakes (from an earlier behaviour's Awake), the object has left the
      // tree the engine is waking; switched off and on under its new parent, it wakes now instead
      // of never.
      if (!found->awake()) {
        found->gameObject().SetActive(false);
        found->gameObject().SetActive(true);
      }
    }
    ms_instance = found;
    found->Initialize();
    return ms_instance.get();
  }

  void ProcessPreInitialize() override {
    if (!ms_instance) ms_instance = static_cast<T*>(this);
    Register(this->TypeName(), this, false);
    SingletonBase::ProcessPreInitialize();
  }

  // T's data name (what scene and template files call it): the object and template names.
  static const char* DataName() {
    auto* eng = engine::Engine::Current();
    return engine::TypeRegistry::DataNameOf<T>(eng ? &eng->types() : nullptr);
  }

 protected:
  SingletonManager() = default;

 private:
  // The one T the singleton pattern stands for, found by type.
  static constexpr engine::SingleInstance<T> ms_instance{};
};

}  // namespace pqutil
