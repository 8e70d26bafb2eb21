// UIMANager: the HUD of the sand-ball play screen, on the canvas "NEWCANVAS" that the game
// manager instantiates when it starts. So far: the tap-to-play overlay (fade_UI), the
// process-wide "play has started" flag, the shop panels kept hidden at start, the win and lose
// panels the truck asks for ("LC", "OC"; each shows once, and one hides the other) and the win
// panel's coin figures. The skin list and the vehicle's reward factor are PlayCanvas's.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "game/hooks/play_canvas.h"

namespace Kavro {

class UIMANager : public PlayCanvas {
  KAVRO_COMPONENT(UIMANager)
 public:
  // Set by the first play of the process; every later play scene then starts play by itself.
  static inline bool isGameStart = false;

  int no = 0;  // level number: the active scene's build index, taken at start
  engine::Ref<engine::GameObject> fade_UI;
  engine::Ref<engine::GameObject> shop_MainUI, shop_BallUI, shop_RareUI;
  engine::Ref<engine::GameObject> Levlcomp, Levlfailed;  // win and lose panels
  // The win panel's coin figures (CoinUIShow's win_UI and winADS_UI, until it exists).
  std::string win_UI, winADS_UI;
  int levelCompleteShown = 0, levelFailedShown = 0;

  void Fields(engine::FieldIO& io) override;
  void Start() override;

  // The click handler of the tap-to-play overlay.
  void FadeTapped();

  void HideFadePanel() override;
  void MarkGameStarted() override { isGameStart = true; }
  void ShowMainShopPanel() override;
  void FinishUpdate() override;
  bool fadeShowing() const override;
  void LC() override;
  void OC() override;
  void ShowWinCoins(const std::string& coins, const std::string& adsCoins) override;
};

}  // namespace Kavro
