/*
 * Works out both folders afresh on each call, from process-wide overrides first and the running
 * engine next, so an answer can change when an engine starts or stops, and callers get a copy.
 */
#include "game/database/app_paths.h"

#include "engine/core/engine.h"
#include "engine/prefs/player_prefs.h"

namespace Kavro {

namespace {
struct Overrides {
  std::filesystem::path persistent, streaming;
};
Overrides& Set() {
  // Mutable static: the folders tests and tools set instead of the running engine's.
  static Overrides overrides;
  return overrides;
}
std::filesystem::path& PersistentSetting() {
  return Set().persistent;
}
std::filesystem::path& StreamingSetting() {
  return Set().streaming;
}
}  // namespace

std::filesystem::path AppPaths::PersistentDataPath() {
  if (!PersistentSetting().empty()) return PersistentSetting();
  if (auto* eng = engine::Engine::Current()) return eng->persistentDataPath();
  const auto prefs = engine::PlayerPrefs::OpenPath();
  // The open store's path names a file, so its parent is the folder; an empty path falls through
  // to the default user folder.
  if (!prefs.empty()) return prefs.parent_path();
  return engine::PlayerPrefs::DefaultUserDir();
}

void AppPaths::SetPersistentDataPath(std::filesystem::path folder) {
  PersistentSetting() = std::move(folder);
}

std::filesystem::path AppPaths::StreamingAssetsPath() {
  if (!StreamingSetting().empty()) return StreamingSetting();
  if (auto* eng = engine::Engine::Current()) return eng->resources().root();
  // With neither an override nor an engine the result is an empty path, which callers must expect.
  return {};
}

void AppPaths::SetStreamingAssetsPath(std::filesystem::path folder) {
  StreamingSetting() = std::move(folder);
}

}  // namespace Kavro
