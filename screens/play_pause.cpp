/*
 * Derives the engine's time scale from which panels are showing. Bind looks the panels up and
 * routes button taps into the same Pause and Resume that Back uses; until it has run, nothing is
 * found and nothing counts as open. Those calls switch the pause panel and then run Update, which
 * reads the panels' visibility afresh instead of counting opens and closes, so a panel switched by
 * other code is noticed at the next Update.
 */
#include "screens/play_pause.h"

#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "screens/home_screen.h"

namespace Kavro {

void PlayPause::Bind(engine::Transform& hud, std::function<void()> restart,
                     std::function<void()> close_shop) {
  restart_ = std::move(restart);
  close_shop_ = std::move(close_shop);
  auto object = [&hud](const char* path) -> engine::GameObject* {
    engine::Transform* t = hud.Find(path);
    return t ? &t->gameObject() : nullptr;
  };
  panel_ = object("Pause");
  settings_ = object("Settings/Container");
  shop_tabs_ = object("Shop/ShopTabs");
  level_grid_ = object("LevelGrid");
  level_ui_ = object("LevelGrid/LevelUI");
  fade_ = object("Fade");
  win_ = object("LevelComplete");
  lose_ = object("LevelFailed");
  // The listeners capture this, so the object must stay at its address while the buttons can fire.
  auto wire = [&](const char* path, std::function<void()> action) {
    if (auto* o = object(path))
      if (auto* button = o->GetComponent<engine::Button>()) button->AddListener(std::move(action));
  };
  wire("TopBar/PauseButton", [this] { Pause(); });
  wire("TopBar/RestartButton", [this] {
    Resume();
    if (restart_) restart_();
  });
  wire("Pause/Resume", [this] { Resume(); });
  wire("Pause/Restart", [this] {
    Resume();
    if (restart_) restart_();
  });
  wire("Pause/Home", [this] {
    Resume();
    // A build without the home scene still has the level grid to go to.
    if (!HomeScreen::Open() && level_grid_) level_grid_->SendMessage("ClickSelectButton");
  });
}

// A panel under a hidden parent counts as closed, even if its own flag is on.
bool PlayPause::Open(const engine::Ref<engine::GameObject>& o) const {
  return o && o->activeInHierarchy();
}

bool PlayPause::panelOpen() const {
  return Open(panel_);
}

bool PlayPause::AnyModalOpen() const {
  return Open(panel_) || Open(settings_) || Open(shop_tabs_) || Open(level_ui_);
}

void PlayPause::Update() {
  const bool stand = AnyModalOpen();
  // The scale is tested as well as stopped_, so zero is set again if other code changed it while a
  // panel is open.
  if (stand && (!stopped_ || engine::Time::timeScale() != 0)) {
    engine::Time::SetTimeScale(0);
    stopped_ = true;
  } else if (!stand && stopped_) {
    engine::Time::SetTimeScale(1);
    stopped_ = false;
  }
}

void PlayPause::Pause() {
  // Nothing to pause before play starts or once the level has ended.
  if (Open(fade_) || Open(win_) || Open(lose_)) return;
  if (panel_) panel_->SetActive(true);
  Update();
}

void PlayPause::Resume() {
  if (panel_) panel_->SetActive(false);
  Update();
}

void PlayPause::Back() {
  if (Open(panel_)) {
    Resume();
    return;
  }
  if (AnyModalOpen()) {
    if (Open(settings_)) settings_->SetActive(false);
    if (Open(level_ui_)) level_ui_->SetActive(false);
    if (Open(shop_tabs_) && close_shop_) close_shop_();
    Update();
    return;
  }
  Pause();
}

}  // namespace Kavro
