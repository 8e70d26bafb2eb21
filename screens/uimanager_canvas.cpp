#include "screens/uimanager_canvas.h"

#include "engine/core/engine.h"
#include "game/game_manager.h"

namespace Kavro {

void UIMANager::Fields(engine::FieldIO& io) {
  io("fade_UI", fade_UI)("shop_MainUI", shop_MainUI)("shop_BallUI", shop_BallUI);
  io("shop_RareUI", shop_RareUI);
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

void UIMANager::ShowMainShopPanel() {
  if (shop_MainUI) shop_MainUI->SetActive(true);
}

void UIMANager::FinishUpdate() {
  for (auto* panel : {shop_MainUI.get(), shop_BallUI.get(), shop_RareUI.get()})
    if (panel) panel->SetActive(false);
}

}  // namespace Kavro
