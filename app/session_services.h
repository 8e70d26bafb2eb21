// The device services the game session installs on the level context in the real game: the
// engine's vibration motor (which a front end with a motor hooks) and the audio system's output
// for one-shot sound effects, heard at the effects group's volume like any source's one shots.
#pragma once

#include "game/level/level_services.h"

namespace engine {
class AudioSystem;
}

namespace kavro_app {

class DeviceHaptics final : public Kavro::Haptics {
 public:
  void LightImpact() override;
};

class MixerSoundEffects final : public Kavro::SoundEffects {
 public:
  explicit MixerSoundEffects(engine::AudioSystem& audio) : audio_(audio) {}
  bool PlayClipAt(const std::string& clip, engine::Vec3 at, float volume) override;

 private:
  engine::AudioSystem& audio_;
};

}  // namespace kavro_app
