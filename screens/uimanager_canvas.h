// UIMANager: the HUD of the sand-ball play screen, on the canvas "NEWCANVAS" that the game
// manager instantiates when it starts. So far what play start needs: the tap-to-play overlay
// (fade_UI), the process-wide "play has started" flag, and the shop panels kept hidden at start.
#pragma once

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

  void Fields(engine::FieldIO& io) override;
  void Start() override;

  // The click handler of the tap-to-play overlay.
  void FadeTapped();

  void HideFadePanel() override;
  void MarkGameStarted() override { isGameStart = true; }
  void ShowMainShopPanel() override;
  void FinishUpdate() override;
};

}  // namespace Kavro
