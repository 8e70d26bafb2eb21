/*
 * Switches the play screen's panels on and off and hands the play tap to the game manager. Start
 * records the level number, then starts play at once if isGameStart was set earlier in the
 * process; otherwise the overlay's click reaches the same FadeTapped. An empty panel reference
 * just skips its step.
 */
#include "screens/uimanager_canvas.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/game_manager.h"

namespace Kavro {

void UIMANager::Fields(engine::FieldIO& io) {
  io("fade_UI", fade_UI)("shop_MainUI", shop_MainUI)("shop_BallUI", shop_BallUI);
  io("shop_RareUI", shop_RareUI)("Levlcomp", Levlcomp)("Levlfailed", Levlfailed);
}

void UIMANager::Start() {
  no = engine::Engine::Get().activeScene().build_index;
  if (isGameStart) FadeTapped();
}

void UIMANager::FadeTapped() {
  if (auto* gm = GameManager::instance.get()) gm->PlayButtonTapped();
}

void UIMANager::HideFadePanel() {
  if (fade_UI) fade_UI->SetActive(false);
}

bool UIMANager::fadeShowing() const {
  // False as well when a parent is inactive, even if the overlay's own flag is still on.
  return fade_UI && fade_UI->activeInHierarchy();
}

void UIMANager::ShowMainShopPanel() {
  if (shop_MainUI) shop_MainUI->SetActive(true);
}

void UIMANager::FinishUpdate() {
  for (auto* panel : {shop_MainUI.get(), shop_BallUI.get(), shop_RareUI.get()})
    if (panel) panel->SetActive(false);
}

void UIMANager::LC() {
  if (Levlfailed && Levlfailed->activeSelf()) Levlfailed->SetActive(false);
  // The counter and log belong to the change from hidden to shown, so a repeated call while the
  // panel is up counts nothing.
  if (Levlcomp && !Levlcomp->activeSelf()) {
    Levlcomp->SetActive(true);
    ++levelCompleteShown;
    engine::Log::Info("[UIMANager] level {} complete", no);
  }
}

void UIMANager::OC() {
  if (Levlfailed && !Levlfailed->activeSelf()) {
    Levlfailed->SetActive(true);
    ++levelFailedShown;
    engine::Log::Info("[UIMANager] level {} failed", no);
  }
  if (Levlcomp && Levlcomp->activeSelf()) Levlcomp->SetActive(false);
}

void UIMANager::ShowWinCoins(const std::string& coins, const std::string& adsCoins) {
  win_UI = coins;
  winADS_UI = adsCoins;
}

}  // namespace Kavro
