/*
 * Answers template requests from a map of references that do not keep their templates alive, so a
 * hit counts only while its template still exists. Misses go to the engine's resources, and a
 * second set remembers which failures were already logged. Preloading takes the same path and just
 * drops the result.
 */
#include "game/prefabs/prefab_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace Kavro {

void PrefabManager::Awake() {
  instance = this;
}

void PrefabManager::OnDestroy() {
  if (instance == this) instance.reset();
}

const engine::GameObject* PrefabManager::getPrefab(const std::string& name) {
  if (auto it = cache_.find(name); it != cache_.end()) {
    // An entry whose template the resources have since dropped is loaded again.
    if (const engine::GameObject* cached = it->second.get()) return cached;
    cache_.erase(it);
  }
  const engine::GameObject* loaded = LoadPrefab(name);
  if (loaded && loaded->alive()) {
    cache_[name] = loaded;
    // Success re-arms the warning, so a template that later disappears is reported once more.
    reported_missing_.erase(name);
  } else if (reported_missing_.insert(name).second) {
    engine::Log::Warning("[PrefabManager] no usable template '{}' (missing, or it failed to load)",
                         name);
  }
  return loaded;
}

const engine::GameObject* PrefabManager::LoadPrefab(const std::string& name) {
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) return nullptr;
  ++resource_loads_;
  return engine->resources().LoadTemplate(name);
}

void PrefabManager::preloadPrefabs(const std::vector<std::string>& names) {
  for (const std::string& name : names) getPrefab(name);
}

void PrefabManager::unloadPrefabs(const std::vector<std::string>& names) {
  // Drops just this cache's reference; the next request goes back to the resources.
  for (const std::string& name : names) cache_.erase(name);
}

void PrefabManager::clearCache() {
  cache_.clear();
}

}  // namespace Kavro
