/*
 * Turns elapsed game time into a total of samples due, then mixes and writes only what the file
 * still lacks.
 */
#include "engine/audio/wav_recording_output.h"

#include <cmath>

#include "engine/core/log.h"

namespace engine {

WavRecordingOutput::WavRecordingOutput(const std::filesystem::path& path, int sample_rate)
    : MixerOutput(sample_rate), writer_(path, mixer_.sampleRate(), 1) {}

WavRecordingOutput::~WavRecordingOutput() {
  if (!writer_.Finish())
    Log::Error("the sound of the run could not be written to {}", writer_.path().string());
}

void WavRecordingOutput::FrameRendered(double seconds) {
  if (seconds <= 0 || !writer_.ok()) return;
  seconds_ += seconds;
  // At 44100 Hz, frames of 1/64 s are 689.0625 samples: seven frames write 689 each, and the
  // eighth writes 690 to reach 5513.
  const auto due = static_cast<uint64_t>(std::llround(seconds_ * mixer_.sampleRate()));
  if (due <= writer_.framesWritten()) return;
  block_.resize(static_cast<size_t>(due - writer_.framesWritten()));
  mixer_.Mix(block_.data(), block_.size());
  writer_.Write(block_.data(), block_.size());
}

}  // namespace engine
