/*
 * Forwards each ad call to the placement wrapper of its kind and turns ad events into analytics
 * events. OnInitialize has to run first: it obtains the bridge, builds both wrappers on it and
 * gives the network the function that opens the ad view. Requests and shows then go through a
 * wrapper to the bridge, while reports go through AdEventName and FailureMessage to the analytics
 * service. The two paths share no state.
 */
#include "services/ads/ad_facade.h"

#include "engine/core/log.h"
#include "game/ports/analytics.h"
#include "game/ports/game_services.h"
#include "services/ads/ad_sdk_bridge.h"
#include "services/ads/ad_view.h"
#include "services/ads/local_ad_network.h"

namespace Kavro {

using engine::Log;

// Returns true even when the bridge comes back null; the wrappers then stay null and the
// operations below answer false.
bool AdFacade::OnInitialize() {
  SingletonDynamicManager::OnInitialize();
  bridge_ = AdSdkBridge::Init();
  if (bridge_) {
    _interstitialAd = std::make_unique<InterstitialPlacement>(*bridge_);
    _rewardedvideoAd = std::make_unique<RewardedVideoPlacement>(*bridge_);
    // The lambda holds the raw network pointer rather than this facade, and its result tells the
    // network whether a view opened.
    bridge_->network()->SetPresenter([network = bridge_->network()](AdUnit unit, float seconds) {
      return AdView::Open(*network, unit, seconds) != nullptr;
    });
  }
  Log::Info("[VHTAdmobUtil] Initialize ending ...");
  return true;
}

void AdFacade::OnApplicationPause(bool paused) {
  if (bridge_ && bridge_->network()) bridge_->network()->OnApplicationPause(paused);
}

// No callback goes along, so the result says only that the wrapper took the request; whether an ad
// arrived has to be asked with IsInterstitialReady.
bool AdFacade::RequestInterstitialAd() {
  return _interstitialAd && _interstitialAd->Load(nullptr);
}

bool AdFacade::IsInterstitialReady() {
  return _interstitialAd && _interstitialAd->IsReady();
}

bool AdFacade::ShowInterstitialAd(AdCallback callback) {
  return _interstitialAd && _interstitialAd->Show(std::move(callback));
}

bool AdFacade::RequestRewardedVideoAd() {
  return _rewardedvideoAd && _rewardedvideoAd->Load(nullptr);
}

bool AdFacade::IsRewardedVideoReady() {
  return _rewardedvideoAd && _rewardedvideoAd->IsReady();
}

bool AdFacade::ShowRewardedVideoAd(AdCallback callback) {
  return _rewardedvideoAd && _rewardedvideoAd->Show(std::move(callback));
}

std::string AdFacade::FailureMessage(int failure) {
  switch (failure) {
    case 3:
      return "internal error";
    case 2:
      return "network error";
    case 1:
      return "no fill";
    default:
      return "unknow";
  }
}

std::string AdFacade::AdEventName(TypeAd type, ActionAd action) {
  std::string kind;
  switch (type) {
    case TypeAd::Interstitial:
      kind = "_interstitial";
      break;
    case TypeAd::Rewardedvideo:
      kind = "_rewardedvideo";
      break;
    case TypeAd::Banner:
      kind = "_banner";
      break;
    default:
      kind = "_unknow";
  }
  std::string suffix;
  switch (action) {
    case ActionAd::OK:
      suffix = "_opened";
      break;
    case ActionAd::CLICK:
      suffix = "_click";
      break;
    case ActionAd::PLAY_OK:
      // Only a rewarded video gets a suffix here; an interstitial gives plain "ad_interstitial",
      // which is not empty and so is still sent.
      suffix = type == TypeAd::Rewardedvideo ? "_rewarded" : "";
      break;
    case ActionAd::PLAY_FAIL:
      suffix = "_show_failed";
      break;
    case ActionAd::SHOW_BUTTON:
      suffix = "_ended";
      break;
    case ActionAd::CLOSE:
      suffix = "_closed";
      break;
    case ActionAd::REQUEST:
      suffix = "_request";
      break;
    case ActionAd::ADS_SHOW:
      suffix = "_show";
      break;
    case ActionAd::ADS_REQ_OK:
      suffix = "_loaded_ok";
      break;
    case ActionAd::ADS_REQ_FAIL:
      suffix = "_loaded_fail";
      break;
    default:
      return "";
  }
  return "ad" + kind + suffix;
}

void AdFacade::ReportAdData(TypeAd type, ActionAd action, const std::string& adapterName,
                            int failure, const std::string& message) {
  const std::string name = AdEventName(type, action);
  if (name.empty()) return;
  std::string text = message;
  // The failure code counts only for a failed load, where it replaces the caller's message: code 2
  // is sent as "network error".
  if (action == ActionAd::ADS_REQ_FAIL) text = FailureMessage(failure);
  const AnalyticsParams params = {{"Type", adapterName.empty() ? "none" : adapterName},
                                  {"Value", int64_t{1}},
                                  {"Message", text}};
  // The last list names the providers to leave out.
  GameServices::Current().analytics->LogEvent(
      name, params,
      {"Adjust_Analytics_Provider", "AppsFlyer_Analytics_Provider", "Umeng_Analytics_Provider"});
}

}  // namespace Kavro
