/*
 * Both kinds of show share one flag, adOnScreen_, and one policy. A show raises the flag before it
 * calls the facade; the facade's callback lowers it, tells the policy when the ad ended and then
 * passes the result to the caller. Now hands the flag to the policy together with the time and the
 * state of play, so an interstitial is judged on one fresh snapshot.
 */
#include "services/ads/session_ads.h"

#include <memory>

#include "engine/core/log.h"
#include "game/game_manager.h"
#include "game/ports/clock.h"
#include "game/session/session_state.h"
#include "services/ads/ad_facade.h"
#include "services/ads/ad_notice.h"

namespace Kavro {

SessionAds::SessionAds(const Clock& clock) : clock_(clock), policy_(clock.MonotonicSeconds()) {}

InterstitialPolicy::Moment SessionAds::Now() const {
  InterstitialPolicy::Moment m;
  m.now = clock_.MonotonicSeconds();
  m.levelPlayed = SessionState::Current().playStarted;
  if (const GameManager* gm = GameManager::Current()) m.digging = gm->digger().touchingFingers > 0;
  m.adOnScreen = adOnScreen_;
  return m;
}

bool SessionAds::IsRewardedVideoReady() {
  AdFacade* facade = AdFacade::Singleton();
  return facade && facade->IsRewardedVideoReady();
}

void SessionAds::RequestRewardedVideoAd() {
  if (AdFacade* facade = AdFacade::Singleton()) facade->RequestRewardedVideoAd();
}

bool SessionAds::ShowRewardedVideoAd(Completion done) {
  auto once = std::make_shared<Completion>(std::move(done));
  // Moves the callback out and empties the shared slot before calling it, so a second call, even
  // one made from inside the callback, does nothing. An empty completion is skipped the same way.
  auto finish = [once](bool result, const std::string& message) {
    if (!*once) return;
    Completion call = std::move(*once);
    *once = nullptr;
    call(result, message);
  };
  AdFacade* facade = AdFacade::Singleton();
  if (!facade || !facade->IsRewardedVideoReady()) {
    AdNotice::Say(kNoVideo);
    finish(false, kNoVideo);
    return false;
  }
  adOnScreen_ = true;
  return facade->ShowRewardedVideoAd([this, finish](bool success, const AdOutcome& outcome) {
    adOnScreen_ = false;
    policy_.AdEnded(clock_.MonotonicSeconds());
    finish(success, outcome.message);
  });
}

bool SessionAds::IsInterstitialReady() {
  AdFacade* facade = AdFacade::Singleton();
  return facade && facade->IsInterstitialReady();
}

void SessionAds::RequestInterstitialAd() {
  if (AdFacade* facade = AdFacade::Singleton()) facade->RequestInterstitialAd();
}

bool SessionAds::ShowInterstitialAd(Completion done) {
  if (const std::string why = policy_.Refusal(Now()); !why.empty()) {
    engine::Log::Info("[VHTAdmobUtil] interstitial held back: {}", why);
    if (done) done(false, why);
    return false;
  }
  AdFacade* facade = AdFacade::Singleton();
  if (!facade) {
    if (done) done(false, "");
    return false;
  }
  // Raised before the call because the callback may run inside it; raised afterwards, the flag
  // would stay up once the ad had closed.
  adOnScreen_ = true;
  // The facade answers false only for an ad that never showed; true once one has closed.
  const bool shown = facade->ShowInterstitialAd([this, done](bool success, const AdOutcome& o) {
    adOnScreen_ = false;
    // A failed interstitial leaves the policy's last ad end as it was, while a rewarded video's
    // callback reports an end either way.
    if (success) policy_.AdEnded(clock_.MonotonicSeconds());
    if (done) done(success, o.message);
  });
  if (!shown) adOnScreen_ = false;
  return shown;
}

}  // namespace Kavro
