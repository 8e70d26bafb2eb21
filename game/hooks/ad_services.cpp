#include "game/hooks/ad_services.h"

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
  engine::PlayerPrefs::SetInt(kKey, engine::Engine::Get().activeScene().build_index + 1);
}

}  // namespace Kavro
