// ScreenFlow: what the game core needs from the screen layer (screens/), which it may not include.
// The screen layer installs its implementation once at start-up (when its types are registered);
// until then, and in tests of the core alone, Current() is null and every call below through
// the free helpers does nothing and reads the state as `loading`.
//
// GameState is the screen state itself: one process-wide value that tells the game which screen
// is in front. The core reads it (the game manager counts balls and records solutions only in
// `gameView`) and reports changes to it.
#pragma once

#include "engine/core/math.h"

namespace engine {
class Transform;
}

namespace Kavro {

enum class GameState {
  loading = 0,
  mainView = 1,
  stageView = 2,
  shopView = 3,
  settingsView = 4,
  gameView = 5,
  levelCompletedView = 6,
  nextLevel = 7,
  stageError = 8,
};

const char* GameStateName(GameState state);

class ScreenFlow {
 public:
  virtual ~ScreenFlow() = default;

  virtual GameState state() const = 0;
  // Changes the state; entering `gameView` from another state starts the current level and
  // resumes physics first (the screen layer calls back into GameManager::Current()).
  virtual void StateDidChange(GameState newState) = 0;
  // The last ball of a basket level arrived.
  virtual void LevelCompleted(int level_id, bool firstTime) = 0;
  // The music switch of the settings screen.
  virtual bool musicOn() const { return true; }
  // Where screen-space effects (the explosion flash) are placed: the play screen's game view and
  // the reference canvas, its size in canvas units and its pivot (0..1). Null transforms: none.
  virtual engine::Transform* gameViewTransform() const { return nullptr; }
  virtual engine::Transform* canvasTransform() const { return nullptr; }
  virtual engine::Vec2 canvasSize() const;
  virtual engine::Vec2 canvasPivot() const { return {0.5f, 0.5f}; }

  // The installed flow; null when none is. Set(nullptr) uninstalls.
  static ScreenFlow* Current();
  static void Set(ScreenFlow* flow);
};

namespace screen_flow {
// The current state, `loading` without a flow.
GameState State();
void StateDidChange(GameState newState);
}  // namespace screen_flow

}  // namespace Kavro
