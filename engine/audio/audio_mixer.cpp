/*
 * Holds the current volume of the effects and music groups in one process-wide state. TransitionTo
 * records where the volumes start and where they should end, Advance moves them there over time,
 * and GroupVolume reads the present value. The snapshot name changes as soon as a transition
 * begins, not when it ends.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>

namespace engine {

namespace {

struct MixState {
  float effects = 1, music = 1;
  float from_effects = 1, from_music = 1;
  float to_effects = 1, to_music = 1;
  float left = 0, total = 0;
  std::string name = "allOn";
};

MixState& State() {
  // Mutable static: the mixer groups and snapshots are one set per process, as the player hears one
  // mix.
  static MixState s;
  return s;
}

}  // namespace

void AudioMixerSnapshot::TransitionTo(float seconds) const {
  AudioMixer::TransitionTo(*this, seconds);
}

const AudioMixerSnapshot& AudioMixer::AllOn() {
  static const AudioMixerSnapshot s{"allOn", 1, 1};
  return s;
}
const AudioMixerSnapshot& AudioMixer::AllOff() {
  static const AudioMixerSnapshot s{"allOff", 0, 0};
  return s;
}
const AudioMixerSnapshot& AudioMixer::SoundOff() {
  static const AudioMixerSnapshot s{"soundOff", 0, 1};
  return s;
}
const AudioMixerSnapshot& AudioMixer::MusicOff() {
  static const AudioMixerSnapshot s{"musicOff", 1, 0};
  return s;
}

const AudioMixerSnapshot* AudioMixer::Find(const std::string& name) {
  for (const AudioMixerSnapshot* s : {&AllOn(), &AllOff(), &SoundOff(), &MusicOff()})
    if (s->name == name) return s;
  return nullptr;
}

void AudioMixer::TransitionTo(const AudioMixerSnapshot& snapshot, float seconds) {
  MixState& m = State();
  m.name = snapshot.name;
  m.to_effects = snapshot.effects;
  m.to_music = snapshot.music;
  // Clearing `left` also cancels a transition still running, which Advance would otherwise carry
  // on.
  if (seconds <= 0) {
    m.effects = snapshot.effects;
    m.music = snapshot.music;
    m.left = 0;
    return;
  }
  // Starts from the volumes as they are now, so replacing a half-finished transition causes no
  // jump.
  m.from_effects = m.effects;
  m.from_music = m.music;
  m.total = m.left = seconds;
}

void AudioMixer::Advance(float dt) {
  MixState& m = State();
  if (m.left <= 0) return;
  m.left = std::max(0.0f, m.left - std::max(0.0f, dt));
  // `total` is above 0 whenever `left` is. From allOn to soundOff over 2 seconds, after 0.5 s
  // `left` is 1.5, k is 0.25 and effects stand at 0.75.
  const float k = 1.0f - m.left / m.total;
  m.effects = m.from_effects + (m.to_effects - m.from_effects) * k;
  m.music = m.from_music + (m.to_music - m.from_music) * k;
}

float AudioMixer::GroupVolume(AudioGroup group) {
  return group == AudioGroup::Music ? State().music : State().effects;
}

// The reference is to the live state, so copy the name to remember it across a transition.
const std::string& AudioMixer::currentSnapshot() {
  return State().name;
}

void AudioMixer::Reset() {
  State() = MixState{};
}

}  // namespace engine
