// Record levels: a scene whose rules play many levels from their LevelData records (the puzzle)
// is set up here from the record in the local database: the soil from its soil map, then the
// rules place the balls, baskets and obstacles. A record that cannot be used leaves the level
// empty and unavailable (the rules are told why); play goes on.
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/game_manager.h"
#include "game/mode/mode_rules.h"

namespace Kavro {

using engine::Engine;
using engine::Log;

bool GameManager::playsLevelRecords() const {
  const ModeRules* rules = ModeRules::InScene();
  return rules && rules->playsLevelRecords();
}

template <class T>
T* GameManager::FindLevelObject(int index) const {
  if (!levelObjects) return nullptr;
  for (const auto& obj : *levelObjects) {
    if (!obj) continue;
    T* t = obj->GetComponent<T>();
    if constexpr (std::is_base_of_v<BallLink, T>) {
      if (t && t->ballIndex() == index) return t;
    } else {
      if (t && t->obstacleIndex() == index) return t;
    }
  }
  return nullptr;
}

template BallLink* GameManager::FindLevelObject<BallLink>(int) const;
template BombLink* GameManager::FindLevelObject<BombLink>(int) const;
template BumperLink* GameManager::FindLevelObject<BumperLink>(int) const;

void GameManager::SetupRecordLevel(int level_id) {
  ModeRules* rules = ModeRules::InScene();
  // Each level of the scene is a level of its own: what the one before counted and decided goes.
  if (auto* context = LevelContext::Current()) context->BeginLevel();
  std::string error;
  if (!localDB) {
    error = "level " + std::to_string(level_id) + ": no level database";
  } else if (auto record = localDB->GetLevelData(level_id)) {
    levelData = std::make_unique<LevelData>(std::move(*record));
  } else {
    error = record.error().Text();
  }
  if (!levelData || !error.empty()) levelData = std::make_unique<LevelData>();
  levelData->level_id = level_id;
  if (error.empty()) {
    BuildSoilGrid(levelData.get());
    LevelPieces pieces{*this, obstaclesParent.get(), ballsParent.get(), *levelObjects};
    if (rules && !rules->PlaceLevelPieces(*levelData, pieces, error)) {
      // Half a level is no level: what was placed goes again.
      CleanupLevel();
      levelObjects.emplace();
    }
  }
  if (!error.empty()) {
    Log::Error("[GameManager] level {} cannot be played: {}", level_id, error);
    levelData->ballItems.clear();
  }
  totalBalls = ballsLeft = static_cast<int>(levelData->ballItems.size());
  if (rules) rules->LevelSetUp(level_id, error);
}

}  // namespace Kavro
