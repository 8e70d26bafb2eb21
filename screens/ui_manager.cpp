/*
 * Moves the session from one screen state to the next and lets the game core do so through the
 * ScreenFlow interface. UIManagerFlow forwards the core's calls to the static StateDidChange or to
 * the registered UIManager, and copes with there being none. The state itself lives in the
 * session, so it can change even while no manager exists.
 */
#include "screens/ui_manager.h"

#include "engine/core/log.h"
#include "game/game_manager.h"
#include "screens/settings_view.h"

namespace Kavro {

namespace {

class UIManagerFlow final : public ScreenFlow {
 public:
  GameState state() const override { return SessionState::Current().screen; }
  void StateDidChange(GameState newState) override { UIManager::StateDidChange(newState); }
  void LevelCompleted(int level_id, bool firstTime) override {
    if (UIManager::instance)
      UIManager::instance->LevelCompleted(level_id, firstTime);
    else
      engine::Log::Warning("[UIManager] a level was completed with no screen manager in the scene");
  }
  bool musicOn() const override {
    // With no settings view music counts as on, the same as a preference never set.
    return SettingsView::instance ? SettingsView::instance->musicOn() : true;
  }
  engine::Transform* gameViewTransform() const override { return canvasTransform(); }
  engine::Transform* canvasTransform() const override {
    return UIManager::instance ? UIManager::instance->canvasTransform : nullptr;
  }
};

}  // namespace

void UIManager::InstallScreenFlow() {
  // Mutable static: the screen flow has no state of its own (the session keeps the screen).
  static UIManagerFlow flow;
  ScreenFlow::Set(&flow);
}

void UIManager::Awake() {
  // A later manager returns here, so its backState stays at loading.
  if (instance) return;
  instance = this;
  backState = GameState::mainView;
}

void UIManager::Start() {
  canvasTransform = &transform();
}

void UIManager::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void UIManager::StateDidChange(GameState newState) {
  GameState& screen = SessionState::Current().screen;
  if (newState == screen) return;
  if (newState == GameState::gameView) {
    if (auto* gm = GameManager::Current(); gm && gm->playerData) {
      gm->StartLevel(gm->playerData->level_id);
      gm->ResumePhysics();
    }
  }
  // Written last, so a state change made inside StartLevel would be overwritten here.
  screen = newState;
}

void UIManager::LevelCompleted(int level_id, bool firstTime) {
  engine::Log::Info("LevelCompleted:{} firstTime:{}", level_id, firstTime ? "True" : "False");
  auto* gm = GameManager::Current();
  // The counts serve only the log: without a database they read 0 and the screen still changes.
  const LocalDB* db = gm ? gm->localDB.get() : nullptr;
  const int total = db ? db->GetNumberOfStageLevels() : 0;
  const int solved = db ? db->GetNumberOfSolvedLevels() : 0;
  engine::Log::Info("solved {} of {}", solved, total);
  StateDidChange(GameState::levelCompletedView);
}

void UIManager::BackButtonTapped() {
  engine::Log::Info("Back button tapped");
  // Leaving the play screen ends a hint: the drawing goes and the level moves again.
  if (auto* gm = GameManager::Current()) gm->StopSolutionPlayback();
  StateDidChange(backState);
}

}  // namespace Kavro
