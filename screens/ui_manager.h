// UIManager: the screen state machine. It changes the screen state (GameState, kept in the
// SessionState for the whole process) and owns the
// screen-level reactions: entering the play screen starts the current level, completing a level
// opens the level-complete screen, the back button returns to a remembered screen.
//
// Changing the state shows or hides no view by itself; game logic reads it (the game manager
// counts balls only in `gameView`). The game core reaches this class through ScreenFlow
// (game/ports/screen_flow.h), which RegisterScreensTypes installs.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/single_instance.h"
#include "game/ports/screen_flow.h"
#include "game/session/session_state.h"

namespace Kavro {

class UIManager : public engine::Component {
  KAVRO_COMPONENT(UIManager)
 public:
  // The first UIManager that woke; later ones do not replace it.
  static constexpr engine::SingleInstance<UIManager> instance{};

  // Its own transform, taken when it starts: the reference canvas of screen-space effects.
  engine::Transform* canvasTransform = nullptr;
  // Where the back button leads; `mainView` once this manager registered itself.
  GameState backState = GameState::loading;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Entering `gameView` from another state first starts the game manager's current level and
  // resumes physics (while the session's screen still holds the old value); the same state twice
  // does nothing.
  static void StateDidChange(GameState newState);
  void LevelCompleted(int level_id, bool firstTime);
  void BackButtonTapped();

  // Installs the screen flow the game core talks to (once, at start-up).
  static void InstallScreenFlow();
};

}  // namespace Kavro
