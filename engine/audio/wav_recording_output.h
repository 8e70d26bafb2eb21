// WavRecordingOutput: the game's sound mixed in game time and written to a WAV file, for runs
// without a sound device (headless runs, a window on a machine without one). Each frame it
// mixes exactly the samples that frame's time covers (rounded on the running total, so nothing
// drifts), which makes the file of a headless run the same on every machine and every run.
//
// The file keeps game time to the sample: the mixer's look-ahead delay is taken off (its first
// latency() samples, from before the run, are not written), and Finish mixes that many more so
// the file is as long as the run. So what a frame starts is at the frame's own place in the file.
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
  bool Finish();

  void FrameRendered(double seconds) override;

 private:
  // Mixes on until `mixed` samples have gone into the mixer and writes what has come out.
  void MixUpTo(uint64_t mixed);

  WavWriter writer_;
  double seconds_ = 0;
  uint64_t mixed_ = 0;
  uint64_t lead_left_;  // samples still to drop from the start of the mix
  bool finished_ = false;
  std::vector<int16_t> block_;
};

}  // namespace engine
