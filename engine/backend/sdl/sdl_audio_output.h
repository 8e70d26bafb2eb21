// SdlAudioOutput: the AudioSystem's output on the sound device. SDL opens the device and pulls
// blocks from our SoftwareMixer on its own thread, so the desktop hears the same mix as a
// recording; no codec library is involved (the clips are decoded by the engine). With a recording
// path, each block the device plays is also written there (mono 16-bit WAV at the mix's rate):
// the sound of the run as it was heard.
//
// Open() gives null when there is no sound device; the caller then keeps the silent output (or
// records in game time instead), and the log says so once.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/mixer_output.h"
#include "engine/audio/wav_file.h"

namespace engine {

class SdlAudioOutput : public MixerOutput {
 public:
  // `record` empty: no recording. A recording file that cannot be written is logged and the
  // device plays on.
  static std::unique_ptr<SdlAudioOutput> Open(const std::filesystem::path& record = {});
  ~SdlAudioOutput() override;

 private:
  SdlAudioOutput(int rate, int channels) : MixerOutput(rate), channels_(channels) {}
  // Runs on the device's thread.
  static void Fill(void* self, Uint8* stream, int bytes);

  SDL_AudioDeviceID device_ = 0;
  int channels_;
  std::vector<int16_t> mono_;  // used on the device's thread only
  std::unique_ptr<WavWriter> record_;
};

}  // namespace engine
