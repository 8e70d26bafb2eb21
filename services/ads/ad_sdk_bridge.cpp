/*
 * Turns ad network callbacks into analytics reports and listener records, and works out how a
 * rewarded video ends. Init attaches one behaviour to the network; each callback then becomes a
 * queued call to a handler here, which may report it and pass it to the listener that is set. The
 * rewarded handlers share a step counter and a held-close time: the counter tells a close whether
 * the reward has come, and Update ends a close that has waited too long. Handlers and Update run
 * on the main thread, so these fields need no lock.
 */
#include "services/ads/ad_sdk_bridge.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "services/ads/ad_facade.h"
#include "services/ads/local_ad_network.h"

namespace Kavro {

using engine::Log;

// The network's side of the bridge: each event becomes a call on the bridge's queue. It holds
// only the queue's handle, so an event that comes after the bridge is gone is dropped.
class AdSdkBridge::Events final : public AdNetworkListener {
 public:
  Events(AdSdkBridge* bridge, pqutil::SyncHandlerManager::Handle queue)
      : bridge_(bridge), queue_(std::move(queue)) {}

  void OnInterstitialReady() override {
    Post("onInterstitialAdReadyEvent", [](AdSdkBridge& b) { b.InterstitialReady(); });
  }
  void OnInterstitialLoadFailed(const AdNetworkError& e) override {
    // The error is copied into the call, because the network's own object may be gone by the time
    // the queue runs it.
    Post("onInterstitialAdLoadFailedEvent", [e](AdSdkBridge& b) { b.InterstitialLoadFailed(e); });
  }
  void OnInterstitialShowSucceeded() override {
    Post("onInterstitialAdShowSucceededEvent",
         [](AdSdkBridge& b) { b.InterstitialShowSucceeded(); });
  }
  void OnInterstitialShowFailed(const AdNetworkError& e) override {
    Post("onInterstitialAdShowFailedEvent", [e](AdSdkBridge& b) { b.InterstitialShowFailed(e); });
  }
  void OnInterstitialClicked() override {
    Post("onInterstitialAdClickedEvent", [](AdSdkBridge& b) { b.InterstitialClicked(); });
  }
  void OnInterstitialOpened() override {
    Post("onInterstitialAdOpenedEvent", [](AdSdkBridge& b) { b.InterstitialOpened(); });
  }
  void OnInterstitialClosed() override {
    Post("onInterstitialAdClosedEvent", [](AdSdkBridge& b) { b.InterstitialClosed(); });
  }
  void OnRewardedOpened() override {
    Post("onRewardedVideoAdOpenedEvent", [](AdSdkBridge& b) { b.RewardedOpened(); });
  }
  void OnRewardedStarted() override {
    Post("onRewardedVideoAdStartedEvent", [](AdSdkBridge& b) { b.RewardedStarted(); });
  }
  void OnRewardedEnded() override {
    Post("onRewardedVideoAdEndedEvent", [](AdSdkBridge& b) { b.RewardedEnded(); });
  }
  void OnRewarded(const std::string& placement, int amount, const std::string& name) override {
    Post("onRewardedVideoAdRewardedEvent",
         [placement, amount, name](AdSdkBridge& b) { b.Rewarded(placement, amount, name); });
  }
  void OnRewardedClosed() override {
    Post("onRewardedVideoAdClosedEvent", [](AdSdkBridge& b) { b.RewardedClosed(); });
  }
  void OnRewardedAvailabilityChanged(bool available) override {
    Post("onRewardedVideoAvailabilityChangedEvent",
         [available](AdSdkBridge& b) { b.RewardedAvailabilityChanged(available); });
  }
  void OnRewardedShowFailed(const AdNetworkError& e) override {
    Post("onRewardedVideoAdShowFailedEvent", [e](AdSdkBridge& b) { b.RewardedShowFailed(e); });
  }
  void OnRewardedClicked() override {
    Post("onRewardedVideoAdClickedEvent", [](AdSdkBridge& b) { b.RewardedClicked(); });
  }

 private:
  // May run on the network's loader thread, so it only copies the bridge pointer and must not read
  // through it; the handler gets the bridge when the queue runs the call.
  template <class F>
  void Post(const char* name, F run) {
    // The call runs only from the bridge's own queue, so the bridge is alive whenever it runs.
    AdSdkBridge* bridge = bridge_;
    queue_.Post(pqutil::SyncHandler::Make(
        [bridge, run](pqutil::SyncHandlerManager*, const pqutil::SyncEventArgs&) { run(*bridge); },
        {}, 0, name));
  }

  AdSdkBridge* const bridge_;
  const pqutil::SyncHandlerManager::Handle queue_;
};

// Once it has worked, calling it again subscribes nothing twice: the object is found by name, the
// network's Init returns true again, and OnInit returns early for the same network.
AdSdkBridge* AdSdkBridge::Init() {
  auto* eng = engine::Engine::Current();
  if (!eng) return nullptr;
  LocalAdNetwork* network = eng->Service<LocalAdNetwork>();
  if (!network) {
    Log::Info("[IronSourceUtil] no ad network on this platform: no ad will be ready");
    return nullptr;
  }
  AdSdkBridge* bridge = nullptr;
  if (engine::GameObject* found = eng->Find(kObjectName))
    bridge = found->GetComponent<AdSdkBridge>();
  if (!bridge) {
    engine::GameObject* object = eng->CreateObject(kObjectName);
    eng->DontDestroyOnLoad(object);
    bridge = object->AddComponent<AdSdkBridge>();
  }
  if (!network->Init(network->config().appKey, /*rewardedUnit=*/true, /*interstitialUnit=*/true))
    return nullptr;
  network->ValidateIntegration();
  bridge->OnInit(*network);
  return bridge;
}

void AdSdkBridge::Awake() {
  BehaviourSync::Awake();
  // Events queued from the main thread run at once, before the first frame of this object too.
  syncHandlerManager().onStart();
}

void AdSdkBridge::OnInit(LocalAdNetwork& network) {
  if (network_ == &network) return;
  network_ = &network;
  Log::Info("[IronSourceUtil] SDK version {}", LocalAdNetwork::PluginVersion());
  // Ownership is shared with the network, which keeps its own reference and may be inside a
  // callback on its thread when this behaviour is destroyed.
  events_ = std::make_shared<Events>(this, syncHandlerManager().handle());
  network.SetListener(events_);
}

void AdSdkBridge::OnDestroy() {
  // A network that outlives this object tells nobody; events on their way are dropped by the
  // queue's handle.
  if (network_) network_->SetListener(nullptr);
  network_ = nullptr;
}

// The queue gets its turn before the held close is checked, so a reward already waiting there is
// handled before the timeout can declare there is none. A close held at 10.0 s ends without a
// reward on the first frame at or after 10.5 s. Unscaled time is needed because an ad on screen
// stops the game clock.
void AdSdkBridge::Update() {
  if (network_) network_->Poll();
  BehaviourSync::Update();
  if (closePendingSince_ >= 0 &&
      engine::Time::unscaledTime() - closePendingSince_ >= kLateRewardSeconds)
    FinishWithoutReward();
}

void AdSdkBridge::Report(TypeAd type, ActionAd action, int failure, const std::string& message) {
  if (AdFacade* facade = AdFacade::Singleton())
    facade->ReportAdData(type, action, kAdapterName, failure, message);
}

// The listener is captured by value: the argument refers to the slot itself, and a listener that
// starts a new request may replace that slot while it is still running.
void AdSdkBridge::DispatchLoad(const AdLoadListener& listener, bool success,
                               const std::string& message) {
  if (!listener) return;
  syncHandlerManager().SyncCallHandler(pqutil::SyncHandler::Make(
      [listener, success, message](pqutil::SyncHandlerManager*, const pqutil::SyncEventArgs&) {
        listener(success, message);
      },
      {}, 0, "loadListener"));
}

// Takes the record by value so that it can add the empty message; emplace leaves a message that is
// already there untouched.
void AdSdkBridge::DispatchShow(const AdShowListener& listener, bool success, AdRecord record) {
  if (!listener) return;
  record.emplace("message", "");
  syncHandlerManager().SyncCallHandler(pqutil::SyncHandler::Make(
      [listener, success, record](pqutil::SyncHandlerManager*, const pqutil::SyncEventArgs&) {
        listener(success, record);
      },
      {}, 0, "showListener"));
}

void AdSdkBridge::InterstitialReady() {
  Report(TypeAd::Interstitial, ActionAd::ADS_REQ_OK, 0);
  DispatchLoad(interstitialLoad_, true, "");
}

void AdSdkBridge::InterstitialLoadFailed(const AdNetworkError& error) {
  Report(TypeAd::Interstitial, ActionAd::ADS_REQ_FAIL, 3);
  DispatchLoad(interstitialLoad_, false, error.description);
}

void AdSdkBridge::InterstitialShowSucceeded() {
  Report(TypeAd::Interstitial, ActionAd::ADS_SHOW, 0);
}

void AdSdkBridge::InterstitialShowFailed(const AdNetworkError& error) {
  Log::Warning("[IronSourceUtil] interstitial show failed: {}", error.description);
  Report(TypeAd::Interstitial, ActionAd::PLAY_FAIL, 0, error.description);
}

void AdSdkBridge::InterstitialClicked() {
  Report(TypeAd::Interstitial, ActionAd::CLICK, 0);
}

void AdSdkBridge::InterstitialOpened() {
  Report(TypeAd::Interstitial, ActionAd::OK, 0);
  DispatchShow(interstitialShow_, true, {{"type", "1"}});
}

void AdSdkBridge::InterstitialClosed() {
  Report(TypeAd::Interstitial, ActionAd::CLOSE, 0);
  DispatchShow(interstitialShow_, true, {{"type", "0"}});
}

// First of the steps counted in rewardedStatus_: opened, started, ended and rewarded add one each,
// so a video watched to its end and rewarded stands at 4.
void AdSdkBridge::RewardedOpened() {
  rewardedStatus_ += 1;
  closePendingSince_ = -1;
  Report(TypeAd::Rewardedvideo, ActionAd::OK, 0);
  DispatchShow(rewardedShow_, true, {{"type", "1"}});
}

void AdSdkBridge::RewardedStarted() {
  rewardedStatus_ += 1;
  Report(TypeAd::Rewardedvideo, ActionAd::ADS_SHOW, 3);
}

void AdSdkBridge::RewardedEnded() {
  rewardedStatus_ += 1;
  Report(TypeAd::Rewardedvideo, ActionAd::SHOW_BUTTON, 0);
}

void AdSdkBridge::Rewarded(const std::string& placement, int amount,
                           const std::string& rewardName) {
  // An event without a placement is ignored and not counted, so the close that follows is treated
  // as one without a reward.
  if (placement.empty()) return;
  Log::Info("[IronSourceUtil] reward {} {} ({})", amount, rewardName, placement);
  rewardedStatus_ += 1;
  Report(TypeAd::Rewardedvideo, ActionAd::PLAY_OK, 0);
  // The amount and the name only go to the log; the record carries a fixed count of 1.0.
  DispatchShow(rewardedShow_, true,
               {{"type", "2"}, {"reward_type", "reward"}, {"reward_count", "1.0"}});
  // The close came first and was waiting for this: it is delivered now, after the reward.
  if (closePendingSince_ >= 0) {
    closePendingSince_ = -1;
    DispatchShow(rewardedShow_, true, {{"type", "0"}});
    rewardedStatus_ = 0;
  }
}

// The count decides whether the close can go out at once. A watched and rewarded video is at 4 and
// closes here; one skipped after opening and starting is at 2, so its close is held.
void AdSdkBridge::RewardedClosed() {
  Report(TypeAd::Rewardedvideo, ActionAd::CLOSE, 0);
  if (rewardedStatus_ <= 3) {
    // No reward yet: wait a moment for one that is on its way.
    closePendingSince_ = engine::Time::unscaledTime();
    return;
  }
  DispatchShow(rewardedShow_, true, {{"type", "0"}});
  rewardedStatus_ = 0;
}

// Sends the reward record before the close record, the same order as for a rewarded video, so a
// caller that finishes on "0" already knows the result.
void AdSdkBridge::FinishWithoutReward() {
  closePendingSince_ = -1;
  DispatchShow(rewardedShow_, true,
               {{"type", "2"}, {"reward_type", "reward"}, {"reward_count", "0.0"}});
  DispatchShow(rewardedShow_, true, {{"type", "0"}});
  rewardedStatus_ = 0;
}

// Serves as the load result of rewarded videos: true is a finished load, false a failed one. The
// event carries no error, so a fixed text is passed on.
void AdSdkBridge::RewardedAvailabilityChanged(bool available) {
  if (available) {
    Report(TypeAd::Rewardedvideo, ActionAd::ADS_REQ_OK, 0);
    DispatchLoad(rewardedLoad_, true, "");
  } else {
    Report(TypeAd::Rewardedvideo, ActionAd::ADS_REQ_FAIL, 3);
    DispatchLoad(rewardedLoad_, false, "internal error");
  }
}

// A status of 0 means no video had opened, for instance when none was loaded; that failure is
// logged and reported, and no record is sent.
void AdSdkBridge::RewardedShowFailed(const AdNetworkError& error) {
  Log::Warning("[IronSourceUtil] rewarded video show failed: {}", error.description);
  Report(TypeAd::Rewardedvideo, ActionAd::PLAY_FAIL, 0, error.description);
  // The caller is waiting for the video's result: it hears "no reward" once, never silence.
  if (rewardedStatus_ > 0) FinishWithoutReward();
}

void AdSdkBridge::RewardedClicked() {
  Report(TypeAd::Rewardedvideo, ActionAd::CLICK, 0);
}

}  // namespace Kavro
