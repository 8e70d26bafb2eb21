#include "app/session_services.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/haptics.h"

namespace kavro_app {

void DeviceHaptics::LightImpact() {
  engine::Haptics::LightImpact();
}

// The game's sounds are two-dimensional: `at` decides nothing.
bool MixerSoundEffects::PlayClipAt(const std::string& clip, engine::Vec3 /*at*/, float volume) {
  const auto sound = engine::AudioClips::Get(clip);
  engine::AudioOutput* output = audio_.output();
  if (!sound || !output) return false;
  const float group = engine::AudioMixer::GroupVolume(engine::AudioGroup::Effects);
  if (group > 0) output->PlayOneShot(*sound, volume * group);
  return true;
}

}  // namespace kavro_app
