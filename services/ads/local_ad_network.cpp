/*
 * Plays the part of an ad network inside the process: a load is a timed entry that is later filled
 * or refused by seeded chance. Enqueue adds entries, and ServeFirstDue settles them, either from
 * the worker thread's Run or, when there is no worker, from Poll on the caller's thread. A show
 * takes the ready ad, hands it to the presenter and then follows the view's reports through the
 * View calls. mutex_ guards the shared state and is released before a listener or presenter is
 * called, since both may call back in.
 */
#include "services/ads/local_ad_network.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "engine/core/log.h"

namespace Kavro {

using engine::Log;

LocalAdNetwork::LocalAdNetwork(AdNetworkConfig config, bool loaderThread)
    : config_(config), random_(0x9E3779B97F4A7C15ull ^ config.seed) {
  if (loaderThread) worker_ = std::thread([this] { Run(); });
}

LocalAdNetwork::~LocalAdNetwork() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock so the worker cannot miss it between testing the flag and going to sleep;
    // the join then waits out a callback still running on it.
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

double LocalAdNetwork::Now() const {
  // The steady clock keeps due times right when the system time is changed.
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A 64-bit mix of the seed and a counter, so the same seed gives the same sequence on every
// platform; called under the lock.
double LocalAdNetwork::NextUniform() {
  uint64_t z = (random_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 53 bits times 2^-53 give a value from 0 up to but not including 1, so a share of 0
  // never hits and a share of 1 always does.
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

bool LocalAdNetwork::Init(const std::string& appKey, bool rewardedUnit, bool interstitialUnit) {
  const bool keyOk = appKey.size() == 8 && std::all_of(appKey.begin(), appKey.end(), [](char c) {
                       return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
                     });
  if (!keyOk) {
    Log::Error("[LocalAdNetwork] app key '{}' refused: 8 lower-case hexadecimal digits expected",
               appKey);
    return false;
  }
  {
    std::lock_guard lock(mutex_);
    if (initialized_) return true;
    // Must be set before the load below is queued, because Enqueue ignores requests until it is.
    initialized_ = true;
  }
  Log::Info("[LocalAdNetwork] initialised (fill {}, latency {} ms, fail {}, units:{}{})",
            config_.fill, config_.latencyMs, config_.fail, rewardedUnit ? " rewarded" : "",
            interstitialUnit ? " interstitial" : "");
  // Rewarded videos load by themselves, as soon as the network is up.
  if (rewardedUnit) Enqueue(AdUnit::RewardedVideo, 0);
  return true;
}

bool LocalAdNetwork::initialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

void LocalAdNetwork::ValidateIntegration() const {
  Log::Info("[LocalAdNetwork] integration: plugin {}, {}", PluginVersion(),
            initialized() ? "initialised" : "not initialised");
}

void LocalAdNetwork::SetListener(std::shared_ptr<AdNetworkListener> listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

void LocalAdNetwork::SetPresenter(Presenter presenter) {
  std::lock_guard lock(mutex_);
  presenter_ = std::move(presenter);
}

// Hands out a shared copy, so the caller can use the listener without the lock even if SetListener
// replaces it meanwhile.
std::shared_ptr<AdNetworkListener> LocalAdNetwork::Listener() const {
  std::lock_guard lock(mutex_);
  return listener_;
}

// Keeps at most one load per unit under way; a request made while one is running is dropped, as
// its result will serve both. With no delay and 800 ms latency the entry falls due 0.8 s from now.
void LocalAdNetwork::Enqueue(AdUnit unit, double delaySeconds) {
  {
    std::lock_guard lock(mutex_);
    if (!initialized_ || stopping_) return;
    bool& loading = unit == AdUnit::Interstitial ? interstitialLoading_ : rewardedLoading_;
    if (loading) return;
    loading = true;
    loads_.push_back({unit, Now() + delaySeconds + config_.latencyMs / 1000.0});
  }
  wake_.notify_all();
}

void LocalAdNetwork::LoadInterstitial() {
  {
    std::lock_guard lock(mutex_);
    if (interstitialReady_) return;
  }
  Enqueue(AdUnit::Interstitial, 0);
}

bool LocalAdNetwork::IsInterstitialReady() const {
  std::lock_guard lock(mutex_);
  return interstitialReady_ && !showing_;
}

bool LocalAdNetwork::IsRewardedVideoAvailable() const {
  std::lock_guard lock(mutex_);
  return rewardedReady_ && !showing_;
}

void LocalAdNetwork::OnApplicationPause(bool paused) {
  std::lock_guard lock(mutex_);
  paused_ = paused;
}

// The fill share applies only to loads that did not fail: with fail 0.1 and fill 0.8, about 10%
// fail, 72% fill and 18% find no ad.
LocalAdNetwork::Outcome LocalAdNetwork::Decide() {
  if (NextUniform() < config_.fail) return Outcome::Failed;
  return NextUniform() < config_.fill ? Outcome::Filled : Outcome::NoFill;
}

void LocalAdNetwork::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    double wait = 0;
    if (ServeFirstDue(lock, wait)) continue;
    if (wait < 0)
      wake_.wait(lock);
    else
      wake_.wait_for(lock, std::chrono::duration<double>(wait));
  }
}

void LocalAdNetwork::Poll() {
  if (worker_.joinable()) return;
  std::unique_lock lock(mutex_);
  double wait = 0;
  while (!stopping_ && ServeFirstDue(lock, wait)) {
  }
}

// Called and left with the lock held, though it is released around the listener call. True means
// one load was settled; false leaves in waitSeconds the time to sleep, or -1 when nothing is
// queued.
bool LocalAdNetwork::ServeFirstDue(std::unique_lock<std::mutex>& lock, double& waitSeconds) {
  if (loads_.empty()) {
    waitSeconds = -1;
    return false;
  }
  // The load due first; a paused application loads nothing until it is back.
  auto first = std::min_element(loads_.begin(), loads_.end(), [](const Load& a, const Load& b) {
    return a.dueSeconds < b.dueSeconds;
  });
  const double wait = first->dueSeconds - Now();
  if (wait > 0 || paused_) {
    waitSeconds = paused_ ? 0.1 : wait;
    return false;
  }
  const AdUnit unit = first->unit;
  loads_.erase(first);
  const Outcome outcome = Decide();
  bool tellAvailability = false;
  if (unit == AdUnit::Interstitial) {
    interstitialLoading_ = false;
    interstitialReady_ = outcome == Outcome::Filled;
  } else {
    rewardedLoading_ = false;
    rewardedReady_ = outcome == Outcome::Filled;
    const int now = rewardedReady_ ? 1 : 0;
    // Only a change is told: with 0 told last, three misses in a row stay silent and the fill
    // after them sends one event.
    tellAvailability = now != rewardedToldAvailable_;
    rewardedToldAvailable_ = now;
    // A video that did not load is asked for again later, as SDKs do.
    if (!rewardedReady_) {
      // Added directly, since Enqueue would lock mutex_ a second time; hence the loading flag is
      // set by hand.
      loads_.push_back({AdUnit::RewardedVideo, Now() + config_.retrySeconds});
      rewardedLoading_ = true;
    }
  }
  std::shared_ptr<AdNetworkListener> listener = listener_;
  lock.unlock();
  if (listener) {
    const AdNetworkError error = outcome == Outcome::Failed ? AdNetworkError{2, "network error"}
                                                            : AdNetworkError{1, "no fill"};
    if (unit == AdUnit::Interstitial) {
      if (outcome == Outcome::Filled)
        listener->OnInterstitialReady();
      else
        listener->OnInterstitialLoadFailed(error);
    } else if (tellAvailability) {
      listener->OnRewardedAvailabilityChanged(outcome == Outcome::Filled);
    }
  }
  lock.lock();
  return true;
}

// Readiness is tested and taken under one lock, so two calls cannot show the same ad. If no view
// opens, showing_ is released again, but the ad stays used up and a new load has to be asked for.
void LocalAdNetwork::ShowInterstitial(const std::string& placement) {
  Presenter presenter;
  bool ready = false;
  {
    std::lock_guard lock(mutex_);
    ready = interstitialReady_ && !showing_;
    if (ready) {
      interstitialReady_ = false;
      showing_ = true;
      showingPlacement_ = placement;
      presenter = presenter_;
    }
  }
  auto listener = Listener();
  if (!ready || !presenter || !presenter(AdUnit::Interstitial, config_.interstitialSeconds)) {
    if (ready) {
      std::lock_guard lock(mutex_);
      showing_ = false;
    }
    if (listener) listener->OnInterstitialShowFailed({3, ready ? "no ad view" : "no ad loaded"});
    return;
  }
  Log::Info("[LocalAdNetwork] showing interstitial '{}'", placement);
}

void LocalAdNetwork::ShowRewardedVideo(const std::string& placement) {
  Presenter presenter;
  bool ready = false;
  {
    std::lock_guard lock(mutex_);
    ready = rewardedReady_ && !showing_;
    if (ready) {
      rewardedReady_ = false;
      showing_ = true;
      showingPlacement_ = placement;
      presenter = presenter_;
    }
  }
  auto listener = Listener();
  if (!ready || !presenter || !presenter(AdUnit::RewardedVideo, config_.rewardedSeconds)) {
    if (ready) {
      std::lock_guard lock(mutex_);
      showing_ = false;
    }
    if (listener) listener->OnRewardedShowFailed({3, ready ? "no ad view" : "no video loaded"});
    return;
  }
  Log::Info("[LocalAdNetwork] showing rewarded video '{}'", placement);
  // The video on screen is used up: the next one starts loading now.
  {
    std::lock_guard lock(mutex_);
    // The last availability told was true; without this reset the next fill would look like no
    // change and go unannounced.
    rewardedToldAvailable_ = 0;
  }
  Enqueue(AdUnit::RewardedVideo, 0);
}

void LocalAdNetwork::ViewStarted(AdUnit unit) {
  auto listener = Listener();
  if (!listener) return;
  if (unit == AdUnit::Interstitial) {
    listener->OnInterstitialOpened();
    listener->OnInterstitialShowSucceeded();
  } else {
    listener->OnRewardedOpened();
    listener->OnRewardedStarted();
  }
}

// Only a rewarded video has events for this. The end goes out before the reward, and showing_
// stays set until the view closes or breaks off.
void LocalAdNetwork::ViewFinished(AdUnit unit) {
  if (unit != AdUnit::RewardedVideo) return;
  std::string placement;
  {
    std::lock_guard lock(mutex_);
    placement = showingPlacement_;
  }
  auto listener = Listener();
  if (!listener) return;
  listener->OnRewardedEnded();
  listener->OnRewarded(placement, 1, "reward");
}

void LocalAdNetwork::ViewClicked(AdUnit unit) {
  auto listener = Listener();
  if (!listener) return;
  if (unit == AdUnit::Interstitial)
    listener->OnInterstitialClicked();
  else
    listener->OnRewardedClicked();
}

void LocalAdNetwork::ViewClosed(AdUnit unit) {
  {
    std::lock_guard lock(mutex_);
    // Cleared before the listener is told, so readiness already answers for the next ad.
    showing_ = false;
  }
  auto listener = Listener();
  if (!listener) return;
  if (unit == AdUnit::Interstitial)
    listener->OnInterstitialClosed();
  else
    listener->OnRewardedClosed();
}

bool LocalAdNetwork::ShowBreaksMidway(AdUnit) {
  std::lock_guard lock(mutex_);
  // A share of 0 draws no number, which keeps the sequence of load outcomes unchanged.
  return config_.showFail > 0 && NextUniform() < config_.showFail;
}

// Ends the show with a failure in place of a close; no closed event is sent from here.
void LocalAdNetwork::ViewBroke(AdUnit unit) {
  {
    std::lock_guard lock(mutex_);
    showing_ = false;
  }
  Log::Warning("[LocalAdNetwork] the {} stopped before its end",
               unit == AdUnit::Interstitial ? "interstitial" : "rewarded video");
  auto listener = Listener();
  if (!listener) return;
  if (unit == AdUnit::Interstitial)
    listener->OnInterstitialShowFailed({3, "the ad stopped playing"});
  else
    listener->OnRewardedShowFailed({3, "the video stopped playing"});
}

}  // namespace Kavro
