// An ad facade whose rewarded videos are always ready and always watched to the end at once,
// for tests of what a watched video grants. Interstitials are never ready.
#pragma once

#include "game/ports/ad_service.h"

namespace testing_support {

class WatchedAds final : public Kavro::AdService {
 public:
  bool IsRewardedVideoReady() override { return true; }
  void RequestRewardedVideoAd() override {}
  bool ShowRewardedVideoAd(Completion done) override {
    done(true, "");
    return true;
  }
  bool IsInterstitialReady() override { return false; }
  void RequestInterstitialAd() override {}
  bool ShowInterstitialAd(Completion done) override {
    done(false, "");
    return false;
  }
};

}  // namespace testing_support
