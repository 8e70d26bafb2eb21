// The device services the game session installs on the level context in the real game: the
// front end's vibration motor behind the player's vibration switch, and the audio system for
// one-shot sound effects, heard at the effects group's volume (so the Sound switch silences
// them) and passed through its limiter.
#pragma once

#include <memory>

#include "engine/audio/haptics.h"
#include "game/ports/level_services.h"

namespace engine {
class AudioSystem;
}

namespace kavro_app {

class DeviceHaptics final : public Kavro::Haptics {
 public:
  DeviceHaptics();
  // The front end's motor (a game controller's rumble on the desktop); null for none.
  void SetDevice(std::unique_ptr<engine::Haptics> device);
  void LightImpact() override;
  // The vibration switch: the settings screen's, or the stored setting before it exists.
  static bool VibrationOn();

 private:
  std::unique_ptr<engine::SwitchedHaptics> device_;
};

class MixerSoundEffects final : public Kavro::SoundEffects {
 public:
  // Clip resources are named like "AudioClip/truck_0"; the clip is the part after the prefix.
  static constexpr const char* kResourcePrefix = "AudioClip/";

  explicit MixerSoundEffects(engine::AudioSystem& audio) : audio_(audio) {}
  bool PlayClipAt(const std::string& clip, engine::Vec3 at, float volume) override;
  bool PlayContactAt(const std::string& clip, engine::Vec3 at, float volume) override;

 private:
  bool Play(const std::string& clip, float volume, bool contact);
  engine::AudioSystem& audio_;
};

}  // namespace kavro_app
