// The two placement wrappers over the SDK bridge: interstitials ("DefaultInterstitial") and
// rewarded videos ("DefaultRewardedVideo"). Each turns the bridge's records into one uniform
// callback per request:
//   interstitial  Load: (true, "") or (false, reason).  Show: (true, "") once, when it closes.
//   rewarded      Load: the availability the network reports (it loads by itself).
//                 Show: (true, {"reward": n}) when the reward is earned, else (false, {}) once
//                 it ends without one; exactly one call per shown video, whatever the bridge
//                 repeats or reorders.
// A new request of the same kind replaces the earlier one's listener. Main thread only.
#pragma once

#include <string>

#include "services/ads/ad_placement.h"

namespace Kavro {

class AdSdkBridge;

class InterstitialPlacement final : public InterstitialAd {
 public:
  static constexpr const char* kPlacementName = "DefaultInterstitial";
  explicit InterstitialPlacement(AdSdkBridge& bridge) : bridge_(bridge) {}
  bool Load(AdCallback callback) override;
  bool IsReady() override;
  bool Show(AdCallback callback) override;

 private:
  AdSdkBridge& bridge_;
};

class RewardedVideoPlacement final : public RewardedVideoAd {
 public:
  static constexpr const char* kPlacementName = "DefaultRewardedVideo";
  explicit RewardedVideoPlacement(AdSdkBridge& bridge) : bridge_(bridge) {}
  bool Load(AdCallback callback) override;
  bool IsReady() override;
  bool Show(AdCallback callback) override;

 private:
  AdSdkBridge& bridge_;
};

}  // namespace Kavro
