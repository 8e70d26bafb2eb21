// PrefabManager: the scene's cache of object templates by name: the soil cell "Poly", the sand
// burst "Splitter", the effects "Explosion", "BombParty" and "GoalParty", and the obstacle
// templates named after their ObstacleType.
//
// A template is loaded from the engine's resources (assets/templates/<name>.json) the first time
// it is asked for and kept for later requests. A name without a template gives null and is not
// cached, so every later request looks again (a template that appears later is found). Callers
// instantiate copies (Engine::Instantiate); the cache hands templates out read-only.
//
// One manager per level scene; it publishes itself as `instance` when it wakes and the cache
// goes with it. The templates themselves belong to the resources and may outlive the cache.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/single_instance.h"

namespace Kavro {

class PrefabManager : public engine::Component {
  KAVRO_COMPONENT(PrefabManager)
 public:
  // The live cache of the current scene; reads null once its object is gone.
  static constexpr engine::SingleInstance<PrefabManager> instance{};

  void Awake() override;
  void OnDestroy() override;

  // The cached template, or the one loaded now; null when there is no template of that name
  // (or it fails to load, which the resources log with the file and field).
  const engine::GameObject* getPrefab(const std::string& name);
  // The template from the resources, bypassing this cache; null when there is none.
  const engine::GameObject* LoadPrefab(const std::string& name);
  void preloadPrefabs(const std::vector<std::string>& names);
  // Forgets the names; names that are not cached are ignored.
  void unloadPrefabs(const std::vector<std::string>& names);
  void clearCache();

  bool IsCached(const std::string& name) const { return cache_.count(name) != 0; }
  size_t cachedCount() const { return cache_.size(); }
  // How many times LoadPrefab went to the resources (for tests and diagnostics).
  int resourceLoads() const { return resource_loads_; }

 private:
  std::map<std::string, engine::Ref<const engine::GameObject>> cache_;
  // Names already reported missing, so a request every frame logs once.
  std::set<std::string> reported_missing_;
  int resource_loads_ = 0;
};

}  // namespace Kavro
