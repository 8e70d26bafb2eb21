/*
 * Puts the game's vibration and sound interfaces on top of engine objects. Vibration goes through
 * a wrapper built from the motor and the switch function; both sound calls meet in Play, which
 * settles clip name, volume and one-shot kind.
 */
#include "app/session_services.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/prefs/player_prefs.h"
#include "screens/settings_view.h"

namespace kavro_app {

DeviceHaptics::DeviceHaptics()
    : device_(std::make_unique<engine::SwitchedHaptics>(nullptr, &DeviceHaptics::VibrationOn)) {}

void DeviceHaptics::SetDevice(std::unique_ptr<engine::Haptics> device) {
  // A null device is wrapped too, as in the constructor, so device_ itself is never null and
  // LightImpact forwards without a check.
  device_ =
      std::make_unique<engine::SwitchedHaptics>(std::move(device), &DeviceHaptics::VibrationOn);
}

bool DeviceHaptics::VibrationOn() {
  if (auto* settings = Kavro::SettingsView::instance.get()) return settings->vibrateOn();
  // With nothing stored the default 1 means on.
  return engine::PlayerPrefs::GetInt("vibrateOn", 1) == 1;
}

void DeviceHaptics::LightImpact() {
  device_->LightImpact();
}

bool MixerSoundEffects::Play(const std::string& clip, float volume, bool contact) {
  std::string name = clip;
  // Cuts the prefix at the start only: "AudioClip/truck_0" becomes "truck_0", while a bare
  // "truck_0" stays whole.
  if (name.rfind(kResourcePrefix, 0) == 0)
    name.erase(0, std::char_traits<char>::length(kResourcePrefix));
  // The mixer sums; a factor above one (the sand ball's 2) is as loud as a clip gets.
  return audio_.PlayOneShot(engine::AudioClips::Get(name), std::clamp(volume, 0.0f, 1.0f),
                            engine::AudioGroup::Effects,
                            contact ? engine::OneShotKind::Contact : engine::OneShotKind::Event);
}

// The game's sounds are two-dimensional: `at` decides nothing.
bool MixerSoundEffects::PlayClipAt(const std::string& clip, engine::Vec3 /*at*/, float volume) {
  return Play(clip, volume, false);
}

bool MixerSoundEffects::PlayContactAt(const std::string& clip, engine::Vec3 /*at*/, float volume) {
  return Play(clip, volume, true);
}

}  // namespace kavro_app
