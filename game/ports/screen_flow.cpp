/*
 * Keeps the installed flow in the current GameServices, and the free helpers fetch it afresh on
 * each call, so a flow set or removed at run time takes effect at once.
 */
#include "game/ports/screen_flow.h"

#include "engine/core/engine.h"
#include "game/ports/game_services.h"

namespace Kavro {

const char* GameStateName(GameState state) {
  switch (state) {
    case GameState::loading:
      return "loading";
    case GameState::mainView:
      return "mainView";
    case GameState::stageView:
      return "stageView";
    case GameState::shopView:
      return "shopView";
    case GameState::settingsView:
      return "settingsView";
    case GameState::gameView:
      return "gameView";
    case GameState::levelCompletedView:
      return "levelCompletedView";
    case GameState::nextLevel:
      return "nextLevel";
    case GameState::stageError:
      return "stageError";
  }
  // Reached only by a number outside the enumeration; with no default case, the compiler can warn
  // when a new enumerator is left out.
  return "?";
}

engine::Vec2 ScreenFlow::canvasSize() const {
  if (auto* eng = engine::Engine::Current())
    return {static_cast<float>(eng->screenWidth()), static_cast<float>(eng->screenHeight())};
  // Without an engine the size is 1 x 1 rather than zero, so dividing by it stays defined.
  return {1, 1};
}

ScreenFlow* ScreenFlow::Current() {
  return GameServices::Current().screens;
}
void ScreenFlow::Set(ScreenFlow* flow) {
  GameServices::Current().screens = flow;
}

namespace screen_flow {
GameState State() {
  auto* flow = ScreenFlow::Current();
  return flow ? flow->state() : GameState::loading;
}
void StateDidChange(GameState newState) {
  if (auto* flow = ScreenFlow::Current()) flow->StateDidChange(newState);
}
}  // namespace screen_flow

}  // namespace Kavro
