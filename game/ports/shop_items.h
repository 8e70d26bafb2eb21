// The shop's watch-a-video unlock as the play HUD sees it. A shop entry's video button asks the
// HUD (AdsGetBall / AdsGetCar) to show a rewarded video; the HUD tells the entry how it ended
// with VideoFinished(result), on the main thread. The entries live in economy/, above the HUD, so
// the HUD reaches them only through VideoUnlockItem.
//
// A HUD that shows videos derives from ShopAdHost as well as PlayCanvas. Without one (or before
// the ad layer exists) shop_ads::AdsGetBall / AdsGetCar behave as when no video is ready: the
// entry hears VideoFinished(false) at once, then the failed show is logged ("Show RewardvideoAd
// fail"), and nothing is granted.
#pragma once

#include "engine/core/log.h"
#include "game/ports/play_canvas.h"

namespace Kavro {

class VideoUnlockItem {
 public:
  virtual ~VideoUnlockItem() = default;
  // The rewarded video requested for this entry ended; `result` true: it was watched to the end.
  virtual void VideoFinished(bool result) = 0;
};

class ShopAdHost {
 public:
  virtual ~ShopAdHost() = default;
  // Show a rewarded video for `item` and report its end to it; false when none could be shown.
  virtual bool AdsGetBall(VideoUnlockItem& item) = 0;
  virtual bool AdsGetCar(VideoUnlockItem& item) = 0;
};

namespace shop_ads {

inline bool NoVideo(VideoUnlockItem& item) {
  item.VideoFinished(false);
  engine::Log::Info("Show RewardvideoAd fail");
  return false;
}

// Asks `hud` (may be null) to show a video for the entry.
inline bool AdsGetBall(PlayCanvas* hud, VideoUnlockItem& item) {
  if (auto* host = dynamic_cast<ShopAdHost*>(hud)) return host->AdsGetBall(item);
  return NoVideo(item);
}
inline bool AdsGetCar(PlayCanvas* hud, VideoUnlockItem& item) {
  if (auto* host = dynamic_cast<ShopAdHost*>(hud)) return host->AdsGetCar(item);
  return NoVideo(item);
}

}  // namespace shop_ads

}  // namespace Kavro
