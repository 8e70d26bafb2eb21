/*
 * Holds the process-wide ad service and resume-service maker, each a pointer that falls back to a
 * shared null object while unset, and stores how far the player has come. Saving writes
 * preferences first, because the level selection is then rebuilt from them.
 */
#include "game/hooks/ad_services.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/prefs/player_prefs.h"
#include "game/session/session_state.h"

namespace Kavro {

namespace {

AdService*& Installed() {
  static AdService* service = nullptr;
  return service;
}

ResumeServiceMaker*& InstalledMaker() {
  static ResumeServiceMaker* maker = nullptr;
  return maker;
}

}  // namespace

// Calls done before returning, so a caller that waits on the callback is still answered.
bool NullAdService::ShowRewardedVideoAd(Completion done) {
  if (done) done(false, "");
  return false;
}

bool NullAdService::ShowInterstitialAd(Completion done) {
  if (done) done(false, "");
  return false;
}

AdService& AdService::Current() {
  static NullAdService none;
  return Installed() ? *Installed() : none;
}

void AdService::Set(AdService* service) {
  Installed() = service;
}

ResumeServiceMaker& LevelResume::Maker() {
  static NullResumeServiceMaker none;
  return InstalledMaker() ? *InstalledMaker() : none;
}

void LevelResume::SetMaker(ResumeServiceMaker* maker) {
  InstalledMaker() = maker;
}

void LevelResume::Save() {
  const int next = engine::Engine::Get().activeScene().build_index + 1;
  Store(next);
  // The resume key may go down, this one only up: with 7 stored, saving from build index 3 resumes
  // at 4 and keeps 7.
  if (next > engine::PlayerPrefs::GetInt(kFurthestKey))
    engine::PlayerPrefs::SetInt(kFurthestKey, next);
  if (SessionState::Current().levelSelection) FillSelection();
}

void LevelResume::FillSelection() {
  const int furthest =
      std::max({1, engine::PlayerPrefs::GetInt(kKey), engine::PlayerPrefs::GetInt(kFurthestKey)});
  std::optional<LevelSelection>& level = SessionState::Current().levelSelection;
  if (!level) level.emplace();
  // The selection never shrinks: with 4 and 7 stored and lastPlayLevel at 5, it becomes 7 and
  // entries 1 to 7 open.
  level->lastPlayLevel = std::max(level->lastPlayLevel, furthest);
  for (int k = 1; k <= level->lastPlayLevel; ++k) level->isSelect[k] = true;
}

void LevelResume::Store(int build_index) {
  engine::PlayerPrefs::SetInt(kKey, build_index);
}

}  // namespace Kavro
