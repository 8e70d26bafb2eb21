// Level flow: restarts, level up, skip, the interstitial-closed restart, the hint and the
// background pause. Everything rebuilds through the set-up of game_manager.cpp.
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/game_manager.h"
#include "game/ports/screen_flow.h"

namespace Kavro {

using engine::Log;

void GameManager::RestartLevel() {
  if (!playerData) return;
  if (levelData) CleanupLevel();
  SetupLevel(playerData->level_id, nullptr, 0);
}

void GameManager::RestartLevelWithTheme(int themeIndex) {
  if (!playerData) return;
  if (levelData) CleanupLevel();
  Log::Info("restart level with theme index:{}", themeIndex);
  // The theme does not change the set-up; it is passed on for the record.
  SetupLevel(playerData->level_id, nullptr, themeIndex);
}

void GameManager::RestartLevelNow() {
  if (!playerData) return;
  SwitchToLevel(playerData->level_id, nullptr, false);
}

void GameManager::RestartButtonTapped() {
  if (!playerData) return;
  // Physics resumes before the rebuild, so the new level does not start frozen.
  if (isPlayingSolution) {
    isPlayingSolution = false;
    ResumePhysics();
  }
  if (isRecordingSolution) {
    // The recording ends here: it is stored and the level restarts once with it.
    EndRecordSolution();
  } else if (localDB) {
    localDB->DidRestartLevel(playerData->level_id);
  }
  startShowInterstitialTime = engine::Time::unscaledTime();
  RestartLevelNow();
}

void GameManager::LevelUp(bool /*showAd*/) {
  if (!playerData) return;
  const int next = localDB ? localDB->FindNextLevelIDInStage(playerData->level_id, true) : 0;
  Log::Info("LevelUp.nextLevel:{}", next);
  if (next != 0) SwitchToLevel(next, nullptr, false);
  startShowInterstitialTime = engine::Time::unscaledTime();
}

void GameManager::SkipLevel() {
  if (!playerData) return;
  if (localDB) {
    localDB->ReportLevelSkipped(playerData->level_id);
    // At the last level of a stage this unlocks id 0, which names no level.
    localDB->UnlockLevel(localDB->FindNextLevelIDInStage(playerData->level_id, true), true);
  }
  LevelUp(false);
  screen_flow::StateDidChange(GameState::gameView);
}

void GameManager::InterstitialClosed() {
  const float d = engine::Time::unscaledTime() - startShowInterstitialTime;
  Log::Info("InterstitialClosed after {:.2f} seconds", d);
  if (d <= kInterstitialRestartAfter) return;
  RestartLevelNow();
}

bool GameManager::HintButtonTapped(bool /*free*/) {
  Log::Info("Hint button tapped");
  const engine::Status loaded = solution ? engine::Status{} : LoadLevelSolution();
  if (!loaded || solution->sectionList.empty()) {
    Log::Warning("[GameManager] no solution for level {}, the hint does not start: {}",
                 SolutionLevelId(), loaded ? "it has no section" : loaded.error().Text());
    return false;
  }
  RestartLevel();
  isPlayingSolution = true;
  solutionSectionIndex = 0;
  solutionPlaybackIndex = 0;
  solutionDragIndex = 0;
  dragList = solution->sectionList.front().dragList;
  playbackFrames = solution->sectionList.front().playbackFrames;
  if (solutionArrow) solutionArrow->lastDragIndex = -1;
  PausePhysics();
  return true;
}

void GameManager::OnApplicationPause(bool paused) {
  // Play simply stops while in the background; only the return is noted.
  if (!paused) Log::Info("OnApplicationPause: back from the background");
}

}  // namespace Kavro
