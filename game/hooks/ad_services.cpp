#include "game/hooks/ad_services.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/prefs/player_prefs.h"

namespace Kavro {

namespace {

class NoAds final : public AdService {
 public:
  bool IsRewardedVideoReady() override { return false; }
  void RequestRewardedVideoAd() override {}
  bool ShowRewardedVideoAd(Completion done) override {
    if (done) done(false, "");
    return false;
  }
  bool IsInterstitialReady() override { return false; }
  void RequestInterstitialAd() override {}
  bool ShowInterstitialAd(Completion done) override {
    if (done) done(false, "");
    return false;
  }
};

AdService*& Installed() {
  static AdService* service = nullptr;
  return service;
}

}  // namespace

AdService& AdService::Current() {
  static NoAds none;
  return Installed() ? *Installed() : none;
}

void AdService::Set(AdService* service) {
  Installed() = service;
}

void LevelResume::Save() {
  const int next = engine::Engine::Get().activeScene().build_index + 1;
  Store(next);
  if (next > engine::PlayerPrefs::GetInt(kFurthestKey))
    engine::PlayerPrefs::SetInt(kFurthestKey, next);
  if (level) FillSelection();
}

void LevelResume::FillSelection() {
  const int furthest =
      std::max({1, engine::PlayerPrefs::GetInt(kKey), engine::PlayerPrefs::GetInt(kFurthestKey)});
  if (!level) level.emplace();
  level->lastPlayLevel = std::max(level->lastPlayLevel, furthest);
  for (int k = 1; k <= level->lastPlayLevel; ++k) level->isSelect[k] = true;
}

void LevelResume::MarkFinished(int level) {
  const std::string key = kFinishedKey + std::to_string(level);
  if (engine::PlayerPrefs::GetInt(key) != 1) engine::PlayerPrefs::SetInt(key, 1);
}

bool LevelResume::Finished(int level) {
  return engine::PlayerPrefs::GetInt(kFinishedKey + std::to_string(level)) == 1;
}

void LevelResume::Store(int build_index) {
  engine::PlayerPrefs::SetInt(kKey, build_index);
}

}  // namespace Kavro
