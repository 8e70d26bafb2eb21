// The fifteen events of the ad network, as an SDK reports them. The load results come from the
// network's own thread; the show events from the thread that runs the ad view (the main thread).
// A listener must therefore only hand events on (the SDK bridge queues them onto the main
// thread) and must stay valid for as long as the network holds it.
#pragma once

#include <string>

namespace Kavro {

struct AdNetworkError {
  int code = 0;  // 1 no fill, 2 network error, 3 internal error
  std::string description;
};

class AdNetworkListener {
 public:
  virtual ~AdNetworkListener() = default;

  virtual void OnInterstitialReady() = 0;
  virtual void OnInterstitialLoadFailed(const AdNetworkError& error) = 0;
  virtual void OnInterstitialShowSucceeded() = 0;
  virtual void OnInterstitialShowFailed(const AdNetworkError& error) = 0;
  virtual void OnInterstitialClicked() = 0;
  virtual void OnInterstitialOpened() = 0;
  virtual void OnInterstitialClosed() = 0;

  virtual void OnRewardedOpened() = 0;
  virtual void OnRewardedStarted() = 0;
  virtual void OnRewardedEnded() = 0;
  // `placement` empty: the SDK gave no placement, which carries no reward.
  virtual void OnRewarded(const std::string& placement, int amount,
                          const std::string& rewardName) = 0;
  virtual void OnRewardedClosed() = 0;
  virtual void OnRewardedAvailabilityChanged(bool available) = 0;
  virtual void OnRewardedShowFailed(const AdNetworkError& error) = 0;
  virtual void OnRewardedClicked() = 0;
};

}  // namespace Kavro
