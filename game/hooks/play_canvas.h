// PlayCanvas: the play-screen canvas ("NEWCANVAS") as the game manager sees it. The HUD of the
// screen layer (UIMANager, screens/) derives from it; the manager finds it on the canvas it
// instantiates at start and calls these operations only.
#pragma once

#include "engine/core/component.h"

namespace Kavro {

class PlayCanvas : public engine::Component {
 public:
  // Play starts: hide the tap-to-play overlay and remember for the process that play has started
  // once, so that later level scenes start play by themselves.
  virtual void HideFadePanel() = 0;
  virtual void MarkGameStarted() = 0;
  // Show the main shop panel, so the shop entries under it can be found while it is active.
  virtual void ShowMainShopPanel() = 0;
  // The shop entries are reset: hide the shop panels again.
  virtual void FinishUpdate() = 0;
};

}  // namespace Kavro
