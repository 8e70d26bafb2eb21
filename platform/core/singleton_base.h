// SingletonObject and SingletonBase: what every singleton service of the utility library shares,
// whatever way its instance is made (SingletonManager<T>: a fresh scene object;
// SingletonDynamicManager<T>: a copy of the template resource named after the class).
//
// Singletons live under a holder object: "SingletonManager", or "SingletonManager[KEEP]" for the
// ones that survive scene loads. The registries here are process-wide and main-thread only; they
// hold references that read as empty once their object is destroyed, and an empty entry counts
// as no entry, so a holder or singleton that went with a scene is simply made again.
#pragma once

#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "platform/core/behaviour_sync.h"

namespace pqutil {

class SingletonObject : public BehaviourSync {
 public:
  bool Initialize() override { return BehaviourSync::Initialize(); }
  bool OnPreInitialize() override { return BehaviourSync::OnPreInitialize(); }
  bool OnInitialize() override { return BehaviourSync::OnInitialize(); }
};

class SingletonBase : public SingletonObject {
 public:
  // The name every singleton class passes to FindAndCreateManager.
  static constexpr const char* kHolderName = "SingletonManager";
  static constexpr const char* kKeepSuffix = "[KEEP]";

  // The holder object `name` (+ "[KEEP]" when `keep`): the registered one, else a scene object
  // of that name, else a new root object (kept across scene loads when `keep`). It is registered
  // under its lower-cased name and activated. Null only when no engine is running.
  static engine::GameObject* FindAndCreateManager(const std::string& name, bool keep);

  // The singleton registered under a type name, or null.
  static SingletonObject* FindRegistered(const std::string& type_name);
  // Enters `object` under `type_name`; an existing live entry stays unless `replace`.
  static void Register(const std::string& type_name, SingletonObject* object, bool replace);

 private:
  static std::map<std::string, engine::Ref<engine::GameObject>>& _singletonManagerList();
  static std::map<std::string, engine::Ref<SingletonObject>>& _singletonObjectList();
};

}  // namespace pqutil
