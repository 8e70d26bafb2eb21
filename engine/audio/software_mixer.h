// SoftwareMixer: the AudioSystem's output mixed by our own code into 16-bit PCM at one fixed
// rate. It is the sound of both the desktop's device (which pulls blocks from its own thread)
// and of a recording of a run (which pulls exactly the samples of each game frame), so both
// hear the same mix.
//
// Each voice resamples its clip by linear interpolation (clip rate and pitch), and every volume
// change, start and stop glides over kRampSamples so a snapshot switch is heard at once without
// a click. The voices are summed and the sum passes a PeakLimiter, which keeps it under -1 dBFS
// by turning the whole mix down smoothly where many sounds meet (a crowd of balls landing in the
// truck over the music) instead of flattening the peaks; the mix comes out latency() samples
// (1.5 ms) after the voices are heard. All calls may come from different threads: one lock
// guards the voices and the limiter.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/peak_limiter.h"

namespace engine {

class SoftwareMixer : public AudioOutput {
 public:
  static constexpr int kDefaultRate = 44100;
  static constexpr int kRampSamples = 256;  // about 6 ms at 44.1 kHz

  explicit SoftwareMixer(int sample_rate = kDefaultRate);

  void Start(uint64_t voice, std::shared_ptr<const AudioClip> clip, float volume, float pitch,
             bool loop) override;
  void SetVolume(uint64_t voice, float volume) override;
  void Stop(uint64_t voice) override;
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) override;
  // While paused, Mix writes silence and no voice moves on.
  void SetPaused(bool paused) override;

  // The next `frames` mono samples.
  void Mix(int16_t* out, size_t frames);
  int sampleRate() const { return rate_; }
  // Samples between a voice's sample and its place in the mix (the limiter's look-ahead).
  int latency() const { return limiter_.latency(); }
  // The highest absolute sample the mix gives, as a share of full scale.
  float ceiling() const { return limiter_.ceiling(); }
  // Voices still sounding, one-shots and those gliding out included.
  int soundingVoices() const;

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    double position = 0;  // in clip samples
    double step = 1;      // clip samples per output sample
    float volume = 0;     // heard now
    float target = 0;     // glided towards
    bool loop = false;
    bool stopping = false;  // ends once the glide reaches 0
  };
  // Adds one voice's next `frames` samples to `acc`; false once it has ended.
  bool MixVoice(Voice& v, float* acc, size_t frames) const;

  const int rate_;
  mutable std::mutex mutex_;
  std::map<uint64_t, Voice> voices_;
  std::vector<Voice> one_shots_;
  std::vector<Voice> stopped_;  // stopped voices gliding out
  std::vector<float> acc_;
  PeakLimiter limiter_;
  bool paused_ = false;
};

}  // namespace engine
