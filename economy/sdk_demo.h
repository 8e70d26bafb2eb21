// SDKDemo: the ad test screen. Its buttons show an interstitial or a rewarded video at once and
// log how the request went; the banner button does nothing (the game shows no banners). It makes
// the application manager when it wakes, so the ad services exist on this screen alone.
#pragma once

#include "engine/core/component.h"

namespace Kavro {

class SDKDemo : public engine::Component {
  KAVRO_COMPONENT(SDKDemo)
 public:
  void Awake() override;
  bool OnMessage(std::string_view name, const engine::MessageArg& arg) override;

  void onClickInterstitialAd();
  void onClickRewardvideoAd();
  void onClickRefreshBannerAd() {}
};

}  // namespace Kavro
