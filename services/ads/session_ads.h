// SessionAds: the ad facade as the game's AdService port (game/ports/ad_service.h), installed by
// the session. It forwards to AdFacade ("VHTAdmobUtil") once the application manager has made
// it, holds interstitials to InterstitialPolicy, and tells the player when a rewarded video they
// asked for is not ready ("No video is ready", AdNotice). Every show's completion runs exactly
// once; before the facade exists every show fails at once, as the port requires.
#pragma once

#include "game/ports/ad_service.h"
#include "services/ads/interstitial_policy.h"

namespace Kavro {

class Clock;

class SessionAds final : public AdService {
 public:
  static constexpr const char* kNoVideo = "No video is ready";

  explicit SessionAds(const Clock& clock);
  bool IsRewardedVideoReady() override;
  void RequestRewardedVideoAd() override;
  bool ShowRewardedVideoAd(Completion done) override;
  bool IsInterstitialReady() override;
  void RequestInterstitialAd() override;
  bool ShowInterstitialAd(Completion done) override;

  InterstitialPolicy& policy() { return policy_; }

 private:
  InterstitialPolicy::Moment Now() const;
  const Clock& clock_;
  InterstitialPolicy policy_;
  bool adOnScreen_ = false;
};

}  // namespace Kavro
