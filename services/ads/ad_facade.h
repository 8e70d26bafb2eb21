// AdFacade (data name "VHTAdmobUtil", made from templates/VHTAdmobUtil.json by the application
// manager's start-up): what game code calls for ads. One set of operations per kind: request,
// readiness, show. Until it is initialised (no placement wrappers yet) every operation returns
// false and no callback runs.
//
// ReportAdData turns one ad event into the analytics event "ad" + kind suffix + action suffix
// with {"Type": adapter or "none", "Value": 1, "Message": message}, sent to every provider but
// the attribution ones. Besides the actions of the ad layer's table, this network's show failures
// (PLAY_FAIL, "_show_failed" with the reason) and a rewarded video's end (SHOW_BUTTON, "_ended":
// the close button appears) are reported, so every event of the network is seen. Main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/core/singleton_dynamic_manager.h"
#include "services/ads/ad_placements.h"
#include "services/ads/ad_types.h"

namespace Kavro {

class AdSdkBridge;

class AdFacade : public pqutil::SingletonDynamicManager<AdFacade> {
  KAVRO_COMPONENT(AdFacade)
 public:
  bool RequestInterstitialAd();
  bool IsInterstitialReady();
  bool ShowInterstitialAd(AdCallback callback);
  bool RequestRewardedVideoAd();
  bool IsRewardedVideoReady();
  bool ShowRewardedVideoAd(AdCallback callback);

  bool OnInitialize() override;
  void OnApplicationPause(bool paused) override;

  void ReportAdData(TypeAd type, ActionAd action, const std::string& adapterName, int failure,
                    const std::string& message = "");
  // The event name ReportAdData sends, or "" for an action that sends none.
  static std::string AdEventName(TypeAd type, ActionAd action);
  static std::string FailureMessage(int failure);

  AdSdkBridge* bridge() const { return bridge_; }

 private:
  AdSdkBridge* bridge_ = nullptr;
  std::unique_ptr<InterstitialPlacement> _interstitialAd;
  std::unique_ptr<RewardedVideoPlacement> _rewardedvideoAd;
};

}  // namespace Kavro
