// AudioSource: plays one clip at a time on its object, with loop, volume and pitch, and fades.
//
// The source itself is the model: it knows whether it plays, how far it is into the clip and the
// volume it should be heard at; the AudioSystem passes that to whatever output the front end
// installed (silence by default). A source that is not looping stops by itself when the clip has
// played through (at `pitch` times speed). Time is unscaled: a paused game does not stretch
// sounds.
//
// Scene fields: "clip" (a clip name), "loop", "volume", "pitch", "playOnAwake", "mute",
// "output" ("Music" or "Effects", the mixer group that the snapshots turn up or down).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

enum class AudioGroup { Effects, Music };

class AudioSource : public Component {
  KAVRO_COMPONENT(AudioSource)
 public:
  // The audio system hears every source each frame.
  static constexpr bool kListedByEngine = true;

  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  float volume = 1;
  float pitch = 1;
  bool playOnAwake = false;
  bool mute = false;
  AudioGroup output = AudioGroup::Effects;

  void Fields(FieldIO& io) override;
  void Awake() override;
  void Update() override;
  void OnDisable() override { Stop(); }

  void Play();
  void Stop();
  void Pause() { paused_ = true; }
  void UnPause() { paused_ = false; }
  // Plays `one_shot` over whatever plays now, at volume x scale; the output mixes it and forgets.
  void PlayOneShot(std::shared_ptr<AudioClip> one_shot, float volume_scale = 1);
  bool isPlaying() const { return playing_ && !paused_; }
  float time() const { return time_; }

  // Moves the volume to `target` over `seconds` (at once for 0 or less); a later fade replaces
  // an earlier one. With stop_at_end the source stops when the fade has finished.
  void FadeTo(float target, float seconds, bool stop_at_end = false);
  bool fading() const { return fade_left_ > 0; }

  // Bumped by every Play, so the output restarts the voice when it sees a new value.
  uint64_t playGeneration() const { return generation_; }
  // One-shot clips waiting for the output, taken by the AudioSystem each frame.
  struct OneShot {
    std::shared_ptr<AudioClip> clip;
    float volume;
  };
  std::vector<OneShot> TakeOneShots() { return std::move(one_shots_); }
  bool hasOneShots() const { return !one_shots_.empty(); }

  // Advances play and fades by `dt` seconds (Update does this with the unscaled frame time).
  void Advance(float dt);

 private:
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0;
  uint64_t generation_ = 0;
  float fade_from_ = 0, fade_to_ = 0, fade_left_ = 0, fade_total_ = 0;
  bool stop_after_fade_ = false;
  std::vector<OneShot> one_shots_;
};

}  // namespace engine
