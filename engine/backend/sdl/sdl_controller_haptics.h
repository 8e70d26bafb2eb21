// SdlControllerHaptics: haptics on the desktop. A desktop has no motor of its own, so a light
// impact is a short, soft rumble of the first connected game controller that can rumble, and
// nothing when there is none. Controllers plugged in later are found on the next request.
#pragma once

#include <SDL.h>

#include "engine/audio/haptics.h"

namespace engine {

class SdlControllerHaptics : public Haptics {
 public:
  SdlControllerHaptics();
  ~SdlControllerHaptics() override;
  SdlControllerHaptics(const SdlControllerHaptics&) = delete;
  SdlControllerHaptics& operator=(const SdlControllerHaptics&) = delete;

  void LightImpact() override;

 private:
  SDL_GameController* FindController();

  bool ready_ = false;
  SDL_GameController* controller_ = nullptr;
};

}  // namespace engine
