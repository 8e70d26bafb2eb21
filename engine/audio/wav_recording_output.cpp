/*
 * Turns frame times into sample counts on a running total, pulls that many samples from the mixer
 * and writes them, less the mixer's initial delay. Finish() flushes the tail once; the destructor
 * calls it too.
 */
#include "engine/audio/wav_recording_output.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

WavRecordingOutput::WavRecordingOutput(const std::filesystem::path& path, int sample_rate)
    : MixerOutput(sample_rate),
      writer_(path, mixer_.sampleRate(), 1),
      lead_left_(static_cast<uint64_t>(mixer_.latency())) {}

WavRecordingOutput::~WavRecordingOutput() {
  if (!Finish())
    Log::Error("the sound of the run could not be written to {}", writer_.path().string());
}

bool WavRecordingOutput::Finish() {
  if (!finished_ && writer_.ok()) MixUpTo(mixed_ + static_cast<uint64_t>(mixer_.latency()));
  finished_ = true;
  return writer_.Finish();
}

void WavRecordingOutput::FrameRendered(double seconds) {
  if (seconds <= 0 || finished_ || !writer_.ok()) return;
  seconds_ += seconds;
  // At 44100 Hz a first frame of 1/60 s mixes 735 samples; 66 of delay are dropped and 669
  // written. Finish() later mixes the missing 66.
  MixUpTo(static_cast<uint64_t>(std::llround(seconds_ * mixer_.sampleRate())));
}

void WavRecordingOutput::MixUpTo(uint64_t mixed) {
  if (mixed <= mixed_) return;
  block_.resize(static_cast<size_t>(mixed - mixed_));
  mixer_.Mix(block_.data(), block_.size());
  mixed_ = mixed;
  const size_t skip = static_cast<size_t>(std::min<uint64_t>(lead_left_, block_.size()));
  lead_left_ -= skip;
  writer_.Write(block_.data() + skip, block_.size() - skip);
}

}  // namespace engine
