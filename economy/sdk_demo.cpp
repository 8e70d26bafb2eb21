/*
 * Runs ad requests from button messages and logs their progress. Awake creates the application
 * manager first, then OnMessage passes each known name to its handler and returns false for
 * others.
 */
#include "economy/sdk_demo.h"

#include "engine/core/log.h"
#include "game/ports/ad_service.h"
#include "platform/core/application_manager.h"

namespace Kavro {

using engine::Log;

void SDKDemo::Awake() {
  pqutil::ApplicationManager::SingletonAndCreate(false, true);
}

bool SDKDemo::OnMessage(std::string_view name, const engine::MessageArg& /*arg*/) {
  if (name == "onClickInterstitialAd")
    onClickInterstitialAd();
  else if (name == "onClickRewardvideoAd")
    onClickRewardvideoAd();
  else if (name == "onClickRefreshBannerAd")
    onClickRefreshBannerAd();
  else
    return false;
  return true;
}

void SDKDemo::onClickInterstitialAd() {
  Log::Info("Show InterstitialAd ...");
  // Only a shown ad is reported as shown; a request with no ad ready is the failure below.
  const bool asked = AdService::Current().ShowInterstitialAd([](bool result, const std::string&) {
    if (result) Log::Info("Show InterstitialAd ok");
  });
  // The return value tells whether the request was taken up, while the callback reports how the ad
  // ended, so this line covers only a refused request.
  if (!asked) Log::Info("Show InterstitialAd fail");
}

void SDKDemo::onClickRewardvideoAd() {
  Log::Info("Show RewardvideoAd ...");
  const bool asked = AdService::Current().ShowRewardedVideoAd([](bool result, const std::string&) {
    // An ad that ends without a reward leaves no further log line.
    if (!result) return;
    Log::Info("Rewarded ok");
    Log::Info("Show RewardvideoAd ok");
  });
  if (!asked) Log::Info("Show RewardvideoAd fail");
}

}  // namespace Kavro
