// WavRecordingOutput: the game's sound mixed in game time and written to a WAV file, for runs
// without a sound device (headless runs, a window on a machine without one). Each frame it
// writes exactly the samples that frame's time covers (rounded on the running total, so nothing
// drifts), which makes the file of a headless run the same on every machine and every run.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/mixer_output.h"
#include "engine/audio/wav_file.h"

namespace engine {

class WavRecordingOutput : public MixerOutput {
 public:
  // Check ok() afterwards: false when the file cannot be written.
  explicit WavRecordingOutput(const std::filesystem::path& path,
                              int sample_rate = SoftwareMixer::kDefaultRate);
  ~WavRecordingOutput() override;

  bool ok() const { return writer_.ok(); }
  // Settles the file; later frames are not written. False when it could not be written whole.
  bool Finish() { return writer_.Finish(); }

  void FrameRendered(double seconds) override;

 private:
  WavWriter writer_;
  double seconds_ = 0;
  std::vector<int16_t> block_;
};

}  // namespace engine
