/*
 * Keeps progress as plain preference integers and derives the level grid's unlocks from them. Save
 * records the scene after the running one and refreshes the grid record only if the session
 * already holds one, while FillSelection creates that record when it is absent.
 */
#include "game/database/resume_progress.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/prefs/player_prefs.h"
#include "game/level/level_range.h"
#include "game/ports/game_services.h"
#include "game/session/session_state.h"

namespace Kavro {

ResumeServiceMaker& ResumeProgress::Maker() {
  return *GameServices::Current().resume;
}

void ResumeProgress::SetMaker(ResumeServiceMaker* maker) {
  GameServices::Current().resume = maker ? maker : GameServices::Nulls().resume;
}

void ResumeProgress::Save() {
  const int next = engine::Engine::Get().activeScene().build_index + 1;
  Store(next);
  // The furthest figure only rises: replaying scene 3 after reaching 10 stores 4 as the level to
  // resume and leaves 10 here.
  if (next > engine::PlayerPrefs::GetInt(kFurthestKey))
    engine::PlayerPrefs::SetInt(kFurthestKey, next);
  if (SessionState::Current().levelSelection) FillSelection();
}

void ResumeProgress::FillSelection() {
  // The grid has one cell per shipped level: a stored figure past them (a damaged store) opens
  // them all and no more.
  const int stored =
      std::max(engine::PlayerPrefs::GetInt(kKey), engine::PlayerPrefs::GetInt(kFurthestKey));
  // The inner max keeps the upper bound at least 1, because std::clamp needs low <= high.
  const int furthest = std::clamp(stored, 1, std::max(1, LevelRange::Count()));
  std::optional<LevelSelection>& level = SessionState::Current().levelSelection;
  if (!level) level.emplace();
  // An existing record never shrinks: 12 stays 12 when the stored figure is 9.
  level->lastPlayLevel = std::max(level->lastPlayLevel, furthest);
  for (int k = 1; k <= level->lastPlayLevel; ++k) level->isSelect[k] = true;
}

void ResumeProgress::MarkFinished(int level) {
  const std::string key = kFinishedKey + std::to_string(level);
  if (engine::PlayerPrefs::GetInt(key) != 1) engine::PlayerPrefs::SetInt(key, 1);
}

bool ResumeProgress::Finished(int level) {
  return engine::PlayerPrefs::GetInt(kFinishedKey + std::to_string(level)) == 1;
}

void ResumeProgress::Store(int build_index) {
  engine::PlayerPrefs::SetInt(kKey, build_index);
}

}  // namespace Kavro
