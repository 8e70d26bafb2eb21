// LocalAdNetwork: the ad network the game talks to in place of an outside ad-mediation SDK, with
// the same shape: it is initialised with an app key and its ad units, loads interstitials on
// request and rewarded videos by itself, asynchronously on its own thread, with the latency, fill
// rate and failures of its AdNetworkConfig, and reports the fifteen events of AdNetworkListener.
//
// Showing an ad hands it to the presenter (the in-game ad view) on the calling thread, which must
// be the main thread; the view tells the network what the player did (ViewStarted, ViewFinished,
// ViewClicked, ViewClosed) and the network turns that into the SDK's show events. A show while
// nothing is ready, or one the configured share of broken shows picks, reports a show failure.
//
// Threads: every public function may be called from any thread; the listener is called outside
// the network's lock. The destructor stops the loader thread and waits for it. A build without
// threads has no loader thread: the main thread calls Poll every frame and the loads due are
// served there, with the same latency and outcomes.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/threads.h"
#include "services/ads/ad_network_config.h"
#include "services/ads/ad_network_listener.h"

namespace Kavro {

enum class AdUnit { Interstitial, RewardedVideo };

class LocalAdNetwork {
 public:
  // Opens the full-screen view of an ad of `unit` that runs `seconds` before it may be closed;
  // false when it cannot be shown.
  using Presenter = std::function<bool(AdUnit unit, float seconds)>;

  // `loaderThread` false: no thread; the loads are served by Poll.
  explicit LocalAdNetwork(AdNetworkConfig config, bool loaderThread = engine::kThreadsAvailable);
  ~LocalAdNetwork();
  LocalAdNetwork(const LocalAdNetwork&) = delete;
  LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

  // An 8-character lower-case hexadecimal key; anything else is refused (false, logged).
  bool Init(const std::string& appKey, bool rewardedUnit, bool interstitialUnit);
  bool initialized() const;
  // The SDK's own check of its integration; logs what it finds.
  void ValidateIntegration() const;
  static const char* PluginVersion() { return "kavro-local-7.2"; }

  void SetListener(std::shared_ptr<AdNetworkListener> listener);
  void SetPresenter(Presenter presenter);

  void LoadInterstitial();
  bool IsInterstitialReady() const;
  void ShowInterstitial(const std::string& placement);
  bool IsRewardedVideoAvailable() const;
  void ShowRewardedVideo(const std::string& placement);
  // The application went to the background or came back.
  void OnApplicationPause(bool paused);
  // Serves the loads that are due, where there is no loader thread; nothing otherwise.
  void Poll();

  // What the view reports, on the main thread.
  void ViewStarted(AdUnit unit);
  // The video ran to its end: a rewarded video's reward is due.
  void ViewFinished(AdUnit unit);
  void ViewClicked(AdUnit unit);
  void ViewClosed(AdUnit unit);
  // Whether the configured share of broken shows picked the ad now on screen; the view asks
  // halfway through and, on true, calls ViewBroke and closes without a close event.
  bool ShowBreaksMidway(AdUnit unit);
  void ViewBroke(AdUnit unit);

  const AdNetworkConfig& config() const { return config_; }

 private:
  struct Load {
    AdUnit unit;
    double dueSeconds;  // on the network's monotonic clock
  };
  enum class Outcome { Filled, NoFill, Failed };

  void Run();
  // Serves the load due first if it is due (true), else says how long until it is; `lock` holds
  // the network's mutex and is held again on return.
  bool ServeFirstDue(std::unique_lock<std::mutex>& lock, double& waitSeconds);
  void Enqueue(AdUnit unit, double delaySeconds);
  Outcome Decide();
  double Now() const;
  std::shared_ptr<AdNetworkListener> Listener() const;
  double NextUniform();

  const AdNetworkConfig config_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Load> loads_;
  bool stopping_ = false;
  bool initialized_ = false;
  bool paused_ = false;
  bool interstitialReady_ = false;
  bool interstitialLoading_ = false;
  bool rewardedReady_ = false;
  bool rewardedLoading_ = false;
  // The last availability told, so only changes are reported (and the first outcome).
  int rewardedToldAvailable_ = -1;
  bool showing_ = false;
  std::string showingPlacement_;
  uint64_t random_;
  std::shared_ptr<AdNetworkListener> listener_;
  Presenter presenter_;
  std::thread worker_;
};

}  // namespace Kavro
