// PeakLimiter: keeps a mono stream under a ceiling without clipping it, for the software mixer's
// sum. Below the ceiling the signal passes untouched (exactly, only delayed); a peak that would
// pass it is met by a gain that has already glided down over the look-ahead, so the waveform is
// scaled rather than flattened, and the gain then rises back over the release.
//
// How: each sample asks for the gain min(1, ceiling / |x|). The smallest request among the
// samples of the look-ahead and of the hold before it is averaged over one look-ahead, which
// makes the gain a smooth ramp at or under every request it covers; the output is the input
// delayed by the look-ahead, times that gain. The hold outlasts half a period of the deepest
// sounds (a bomb's boom), so the gain stays put between their crests instead of wobbling with
// them. The gain rises no faster than the release allows (a one-pole glide back to 1 that
// arrives in finite time) and falls at once to the ramp. Everything is plain arithmetic on the
// samples in order, independent of how the stream is cut into blocks, so a given input gives the
// same output sample for sample.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct PeakLimiterDef {
  // Highest absolute output; 0.891 is -1 dBFS, which leaves room for a device's resampler.
  float ceiling = 0.891f;
  // The look-ahead, which is also the delay; 1.5 ms keeps the attack free of clicks.
  float lookAheadSeconds = 0.0015f;
  // How long the gain stays down after the request that set it, before the release.
  float holdSeconds = 0.02f;
  // Time constant of the gain's return to 1 after the hold.
  float releaseSeconds = 0.08f;
};

class PeakLimiter {
 public:
  explicit PeakLimiter(int sample_rate, PeakLimiterDef def = {});

  // Limits `frames` samples in place; sample i comes out latency() samples later.
  void Process(float* samples, size_t frames);
  // Samples of delay.
  int latency() const { return ahead_; }
  float ceiling() const { return def_.ceiling; }

 private:
  float Step(float x);

  struct Request {
    int64_t index;
    float gain;
  };

  PeakLimiterDef def_;
  int ahead_;            // look-ahead samples
  int window_;           // requests the gain may still have to meet: look-ahead + hold + 1
  float release_rate_;   // share of the way back to 1 per sample
  float release_floor_;  // least rise per sample, so the release arrives
  std::vector<float> delay_;
  size_t delay_at_ = 0;
  // The window's smallest requests, oldest first, each smaller than the one before it.
  std::vector<Request> minima_;
  size_t minima_head_ = 0, minima_size_ = 0;
  // The last look-ahead + 1 of those minima, averaged into the ramp.
  std::vector<float> held_;
  size_t held_at_ = 0;
  double held_sum_ = 0;
  int64_t index_ = 0;
  float gain_ = 1;
};

}  // namespace engine
