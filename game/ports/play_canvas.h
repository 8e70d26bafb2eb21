// PlayCanvas: the play-screen canvas ("NEWCANVAS") as the game manager and the level objects see
// it. The HUD of the screen layer (PlayHud, screens/) derives from it; the manager finds it on
// the canvas it instantiates at start, the sand balls and the truck find it through the manager.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/level/level_context.h"
#include "game/level/level_links.h"

namespace Kavro {

class PlayCanvas : public engine::Component, public OutcomeListener {
 public:
  // Seconds between the level's outcome and its panel.
  static constexpr float kPanelDelay = 0.5f;

  // Ball skins that are switched on in the shop; the same skin may stand in it more than once.
  // Every sand ball that wakes draws one of them; an empty list leaves balls as they were made.
  std::vector<engine::Ref<BallShopItemLink>> switchedOnSkins;

  // Play starts: hide the tap-to-play overlay and remember for the process that play has started
  // once, so that later level scenes start play by themselves.
  virtual void HideFadePanel() = 0;
  virtual void MarkGameStarted() = 0;
  // Show the main shop panel, so the shop entries under it can be found while it is active.
  virtual void ShowMainShopPanel() = 0;
  // The shop entries are reset: hide the shop panels again.
  virtual void FinishUpdate() = 0;

  // Whether the tap-to-play overlay is on screen.
  virtual bool fadeShowing() const { return false; }
  // The back key (Esc on the desktop), offered to the play screen first: true when it used it
  // (to pause play or close a panel), so the screens' own back action does not run.
  virtual bool BackPressed() { return false; }
  // The level-complete and level-failed panels; each shows once however often it is asked for.
  virtual void ShowLevelComplete() {}
  virtual void ShowLevelFailed() {}
  // The win panel's coin figures: `coins`, and the figure of the coins-for-a-video offer.
  virtual void ShowWinCoins(const std::string& /*coins*/, const std::string& /*adsCoins*/) {}

  // The level was won or lost: the matching panel ("LC" or "OC") shows kPanelDelay seconds
  // later, as a delayed call on this canvas (so it dies with the canvas), and the context hears
  // that it is on screen. The game manager makes its canvas a listener of the level context.
  void OnLevelOutcome(const LevelOutcome& outcome) override;
  // A bonus ball arrived: the win panel shows the coins and the figure of the video offer.
  void OnBonusCoins(int coins) override;
  ~PlayCanvas() override;
};

}  // namespace Kavro
