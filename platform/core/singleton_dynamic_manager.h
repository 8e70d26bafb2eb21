// SingletonDynamicManager<T>: a service whose one instance is a copy of the template resource
// named after T's data name (assets/templates/<T>.json), so its scene-set values and child objects
// come with the template.
//
//   AnalyticsUtil* a = AnalyticsUtil::SingletonAndCreate(/*relocate=*/true, /*keep=*/true);
//
// The copy goes under the holder ("SingletonManager", or "SingletonManager[KEEP]" with `keep`)
// when `relocate` or `keep` is set, else it becomes a root object. A missing template, or one
// without a T behaviour, is logged as an error and SingletonAndCreate returns null: every dynamic
// singleton the game uses needs its template. Main thread only.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/single_instance.h"
#include "platform/core/singleton_base.h"

namespace pqutil {

class SingletonDynamicBase : public SingletonBase {};

template <class T>
class SingletonDynamicManager : public SingletonDynamicBase {
 public:
  // The instance, or null.
  static T* Singleton() { return ms_instance.get(); }

  // The instance, made from its template first when there is none; null when the template is
  // missing or unusable, or no engine is running.
  static T* SingletonAndCreate(bool relocate, bool keep) {
    if (ms_instance) return ms_instance.get();
    auto* eng = engine::Engine::Current();
    if (!eng) {
      engine::Log::Error("[SingletonDynamicManager] {}: no engine is running", DataName());
      return nullptr;
    }
    const engine::GameObject* source = eng->resources().LoadTemplate(DataName());
    if (!source || !source->template GetComponentInChildren<T>(true)) {
      engine::Log::Error(
          "[SingletonDynamicManager] template '{}' is missing or has no {} behaviour; add "
          "templates/{}.json carrying it",
          DataName(), DataName(), DataName());
      return nullptr;
    }
    engine::GameObject* holder = FindAndCreateManager(kHolderName, keep);
    engine::GameObject* copy =
        eng->Instantiate(*source, (relocate || keep) && holder ? &holder->transform() : nullptr);
    T* instance = copy->template GetComponentInChildren<T>(true);
    if (!instance) {
      // Only when the copy destroyed its own behaviour while waking.
      engine::Log::Error(
          "[SingletonDynamicManager] {}: the copy of its template lost its behaviour", DataName());
      return nullptr;
    }
    Register(instance->TypeName(), instance, true);
    ms_instance = instance;
    instance->Initialize();
    return ms_instance.get();
  }

  void ProcessPreInitialize() override {
    if (!ms_instance) ms_instance = static_cast<T*>(this);
    Register(this->TypeName(), this, false);
    SingletonDynamicBase::ProcessPreInitialize();
  }

  // T's data name (what scene and template files call it): the object and template names.
  static const char* DataName() {
    auto* eng = engine::Engine::Current();
    return engine::TypeRegistry::DataNameOf<T>(eng ? &eng->types() : nullptr);
  }

 protected:
  SingletonDynamicManager() = default;

 private:
  // The one T the singleton pattern stands for, found by type.
  static constexpr engine::SingleInstance<T> ms_instance{};
};

}  // namespace pqutil
