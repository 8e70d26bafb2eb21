#include "game/database/app_paths.h"

#include "engine/core/engine.h"
#include "engine/prefs/player_prefs.h"

namespace Kavro {

namespace {
std::filesystem::path& PersistentSetting() {
  static std::filesystem::path folder;
  return folder;
}
std::filesystem::path& StreamingSetting() {
  static std::filesystem::path folder;
  return folder;
}
}  // namespace

std::filesystem::path AppPaths::PersistentDataPath() {
  if (!PersistentSetting().empty()) return PersistentSetting();
  if (auto* eng = engine::Engine::Current()) return eng->persistentDataPath();
  const auto prefs = engine::PlayerPrefs::OpenPath();
  if (!prefs.empty()) return prefs.parent_path();
  return engine::PlayerPrefs::DefaultUserDir();
}

void AppPaths::SetPersistentDataPath(std::filesystem::path folder) {
  PersistentSetting() = std::move(folder);
}

std::filesystem::path AppPaths::StreamingAssetsPath() {
  if (!StreamingSetting().empty()) return StreamingSetting();
  if (auto* eng = engine::Engine::Current()) return eng->resources().root();
  return {};
}

void AppPaths::SetStreamingAssetsPath(std::filesystem::path folder) {
  StreamingSetting() = std::move(folder);
}

}  // namespace Kavro
