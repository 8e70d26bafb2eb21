// MixerOutput: an AudioOutput whose voices are mixed by a SoftwareMixer; what the mix is then
// written to (a device, a file) is the subclass's part.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/audio/software_mixer.h"

namespace engine {

class MixerOutput : public AudioOutput {
 public:
  void Start(uint64_t voice, std::shared_ptr<const AudioClip> clip, float volume, float pitch,
             bool loop) override {
    mixer_.Start(voice, std::move(clip), volume, pitch, loop);
  }
  void SetVolume(uint64_t voice, float volume) override { mixer_.SetVolume(voice, volume); }
  void Stop(uint64_t voice) override { mixer_.Stop(voice); }
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) override {
    mixer_.PlayOneShot(std::move(clip), volume);
  }
  // A paused mix renders silence, so whatever is written keeps time with the run.
  void SetPaused(bool paused) override { mixer_.SetPaused(paused); }

 protected:
  explicit MixerOutput(int sample_rate) : mixer_(sample_rate) {}

  SoftwareMixer mixer_;
};

}  // namespace engine
