// AdSdkBridge (data name "IronSourceUtil"): the one object that talks to the ad network. It
// initialises the network with the app key and both ad units, subscribes to its fifteen events,
// reports each to analytics through the ad facade and passes results to the placement wrappers'
// listeners on the main thread.
//
// The network's events arrive on its own thread (loads) or on the main thread (shows); either
// way they only queue a call on this behaviour's sync queue, through a handle that outlives it
// harmlessly (a late event is dropped), and the call runs on the main thread: at once when the
// event came from the main thread, else at this object's next frame. Reports are made from the
// queued call too, since the analytics providers live on the main thread.
//
// A rewarded video's reward is decided by the reward event alone. A close that comes before it
// is held for kLateRewardSeconds (unscaled), since networks may send the reward just after the
// close; a video that is closed without one, skipped or broken off yields one "0.0" result.
// Each listener slot holds the latest request's listener; a new request replaces the old one.
#pragma once

#include <memory>
#include <string>

#include "platform/core/behaviour_sync.h"
#include "services/ads/ad_network_listener.h"
#include "services/ads/ad_types.h"

namespace Kavro {

class LocalAdNetwork;

class AdSdkBridge : public pqutil::BehaviourSync {
  KAVRO_COMPONENT(AdSdkBridge)
 public:
  static constexpr const char* kObjectName = "IronSourceUtil";
  static constexpr const char* kAdapterName = "IronSource";
  static constexpr float kLateRewardSeconds = 0.5f;

  // Finds or makes the bridge object (kept across scene loads) and initialises the network the
  // session provides; null when the engine has none (no ad network on this platform).
  static AdSdkBridge* Init();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void SetInterstitialLoadListener(AdLoadListener l) { interstitialLoad_ = std::move(l); }
  void SetInterstitialShowListener(AdShowListener l) { interstitialShow_ = std::move(l); }
  void SetRewardedLoadListener(AdLoadListener l) { rewardedLoad_ = std::move(l); }
  void SetRewardedShowListener(AdShowListener l) { rewardedShow_ = std::move(l); }

  LocalAdNetwork* network() const { return network_; }
  int rewardedStatus() const { return rewardedStatus_; }

  // The event handlers, on the main thread (the queued calls run them; tests call them directly).
  void InterstitialReady();
  void InterstitialLoadFailed(const AdNetworkError& error);
  void InterstitialShowSucceeded();
  void InterstitialShowFailed(const AdNetworkError& error);
  void InterstitialClicked();
  void InterstitialOpened();
  void InterstitialClosed();
  void RewardedOpened();
  void RewardedStarted();
  void RewardedEnded();
  void Rewarded(const std::string& placement, int amount, const std::string& rewardName);
  void RewardedClosed();
  void RewardedAvailabilityChanged(bool available);
  void RewardedShowFailed(const AdNetworkError& error);
  void RewardedClicked();

 private:
  class Events;
  void OnInit(LocalAdNetwork& network);
  void Report(TypeAd type, ActionAd action, int failure, const std::string& message = "");
  void DispatchLoad(const AdLoadListener& listener, bool success, const std::string& message);
  void DispatchShow(const AdShowListener& listener, bool success, AdRecord record);
  // The "0.0" result and the close record of a rewarded video that ended without its reward.
  void FinishWithoutReward();

  LocalAdNetwork* network_ = nullptr;
  std::shared_ptr<Events> events_;
  AdLoadListener interstitialLoad_, rewardedLoad_;
  AdShowListener interstitialShow_, rewardedShow_;
  int rewardedStatus_ = 0;
  // A close waiting for a late reward: unscaled time it came, negative for none.
  float closePendingSince_ = -1;
};

}  // namespace Kavro
