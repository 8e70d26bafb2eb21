// The audio mix: two groups (effects and music) whose volumes the four snapshots set. The
// settings screen moves between snapshots as the sound and music switches change; a transition
// over some seconds moves the group volumes linearly.
#pragma once

#include <string>

#include "engine/audio/audio_source.h"

namespace engine {

struct AudioMixerSnapshot {
  std::string name;
  float effects = 1;
  float music = 1;

  void TransitionTo(float seconds) const;
};

class AudioMixer {
 public:
  static const AudioMixerSnapshot& AllOn();
  static const AudioMixerSnapshot& AllOff();
  static const AudioMixerSnapshot& SoundOff();  // music only
  static const AudioMixerSnapshot& MusicOff();  // effects only
  // One of the four by its name ("allOn", "allOff", "soundOff", "musicOff"); null otherwise.
  static const AudioMixerSnapshot* Find(const std::string& name);

  static void TransitionTo(const AudioMixerSnapshot& snapshot, float seconds);
  // Moves a running transition on (the AudioSystem calls it with the unscaled frame time).
  static void Advance(float dt);
  static float GroupVolume(AudioGroup group);
  static const std::string& currentSnapshot();
  // Back to all on, at once (tests, a new session).
  static void Reset();
};

}  // namespace engine
