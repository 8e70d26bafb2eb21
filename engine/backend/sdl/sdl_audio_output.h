// SdlAudioOutput: the AudioSystem's output through SDL2_mixer. Clips are converted once to the
// device's rate as 16-bit stereo and kept; each voice is a mixer channel. Pitch is not applied
// (the mixer has no rate change per channel); volume, loop and stop are.
//
// Open() gives null when there is no sound device; the caller then keeps the silent output, and
// the log says so once.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"

namespace engine {

class SdlAudioOutput : public AudioOutput {
 public:
  static std::unique_ptr<SdlAudioOutput> Open();
  ~SdlAudioOutput() override;

  void Start(uint64_t voice, const AudioClip& clip, float volume, float pitch, bool loop) override;
  void SetVolume(uint64_t voice, float volume) override;
  void Stop(uint64_t voice) override;
  void PlayOneShot(const AudioClip& clip, float volume) override;
  void SetPaused(bool paused) override;

 private:
  SdlAudioOutput(int rate) : rate_(rate) {}
  Mix_Chunk* ChunkFor(const AudioClip& clip);

  struct Converted {
    std::vector<int16_t> samples;
    Mix_Chunk* chunk = nullptr;
  };
  int rate_;
  std::map<std::string, std::unique_ptr<Converted>> chunks_;
  std::map<uint64_t, int> channels_;  // voice -> channel
  std::map<int, uint64_t> owners_;    // channel -> voice
};

}  // namespace engine
