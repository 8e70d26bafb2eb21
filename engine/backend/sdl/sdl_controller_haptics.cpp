/*
 * Rumbles a game controller that is looked up on demand and kept open between requests until it is
 * found detached.
 */
#include "engine/backend/sdl/sdl_controller_haptics.h"

namespace engine {

namespace {
constexpr Uint16 kLightLow = 0x2000;
constexpr Uint16 kLightHigh = 0x4000;
constexpr Uint32 kLightMilliseconds = 40;
}  // namespace

SdlControllerHaptics::SdlControllerHaptics()
    : ready_(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}

SdlControllerHaptics::~SdlControllerHaptics() {
  // The controller must be closed while its subsystem is still up. The quit is skipped when the
  // start failed, so the two stay paired.
  if (controller_) SDL_GameControllerClose(controller_);
  if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SDL_GameController* SdlControllerHaptics::FindController() {
  if (!ready_) return nullptr;
  if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
  // The held controller is gone, so its handle is released before the search; otherwise it would
  // leak when another is opened.
  if (controller_) SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    controller_ = SDL_GameControllerOpen(i);
    if (controller_) break;
  }
  return controller_;
}

void SdlControllerHaptics::LightImpact() {
  if (SDL_GameController* c = FindController())
    SDL_GameControllerRumble(c, kLightLow, kLightHigh, kLightMilliseconds);
}

}  // namespace engine
