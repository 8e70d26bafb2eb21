// AdService: the ad facade (rewarded videos and interstitials) as the screens see it. The ad
// layer (economy/) installs its implementation once it exists; until then, and in tests, no ad is
// ever ready: a show runs its completion at once with `result` false and then returns false, and
// the level-end flow takes its failure path. Nothing is granted on that path.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Kavro {

class AdService {
 public:
  // Runs once a shown ad has finished; for rewarded videos `result` is true exactly when the
  // reward was earned. The message is the facade's own and may be empty.
  using Completion = std::function<void(bool result, const std::string& message)>;

  virtual ~AdService() = default;
  virtual bool IsRewardedVideoReady() = 0;
  virtual void RequestRewardedVideoAd() = 0;
  // Shows a rewarded video and returns true; with none ready, calls `done(false, ...)` first and
  // then returns false.
  virtual bool ShowRewardedVideoAd(Completion done) = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual void RequestInterstitialAd() = 0;
  virtual bool ShowInterstitialAd(Completion done) = 0;

  // The installed facade, or the one that never has an ad ready.
  static AdService& Current();
  // Null goes back to the facade without ads.
  static void Set(AdService* service);
};

// No ad network (the desktop, tests): no ad is ever ready.
class NullAdService final : public AdService {
 public:
  bool IsRewardedVideoReady() override { return false; }
  void RequestRewardedVideoAd() override {}
  bool ShowRewardedVideoAd(Completion done) override;
  bool IsInterstitialReady() override { return false; }
  void RequestInterstitialAd() override {}
  bool ShowInterstitialAd(Completion done) override;
};

}  // namespace Kavro
