/*
 * Keeps playing sounds in three groups: voices reachable by id, one-shots, and stopped voices
 * gliding out. Control calls only change this state under the lock; Mix() takes the same lock,
 * adds each voice into a float buffer, drops those that have ended, runs the sum through the
 * limiter and converts it to 16 bits. A new volume is therefore heard from the next mixed block
 * on.
 */
#include "engine/audio/software_mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Volume change per sample. A full 0 to 1 glide takes 256 samples, a change of 0.5 only 128.
constexpr float kGlide = 1.0f / static_cast<float>(SoftwareMixer::kRampSamples);
}

// The limiter is built from the raised rate, which works because rate_ is declared before
// limiter_.
SoftwareMixer::SoftwareMixer(int sample_rate)
    : rate_(std::max(8000, sample_rate)), limiter_(rate_) {}

void SoftwareMixer::Start(uint64_t voice, std::shared_ptr<const AudioClip> clip, float volume,
                          float pitch, bool loop) {
  std::lock_guard lock(mutex_);
  auto old = voices_.find(voice);
  // The old sound under this id moves to the stopped list to glide out, which frees the id for the
  // new one. This happens even when the new clip turns out unusable, so such a Start() acts as a
  // Stop().
  if (old != voices_.end()) {
    old->second.stopping = true;
    old->second.target = 0;
    stopped_.push_back(std::move(old->second));
    voices_.erase(old);
  }
  if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return;
  Voice v;
  // A 22050 Hz clip at pitch 1 in a 44100 Hz mix steps 0.5 clip samples per output sample. Worked
  // out before the clip pointer is moved away.
  v.step = std::max(0.0, static_cast<double>(pitch)) * clip->sampleRate / rate_;
  v.clip = std::move(clip);
  v.target = std::max(0.0f, volume);
  v.loop = loop;
  voices_[voice] = std::move(v);
}

void SoftwareMixer::SetVolume(uint64_t voice, float volume) {
  std::lock_guard lock(mutex_);
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.target = std::max(0.0f, volume);
}

void SoftwareMixer::Stop(uint64_t voice) {
  std::lock_guard lock(mutex_);
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.stopping = true;
  it->second.target = 0;
  stopped_.push_back(std::move(it->second));
  voices_.erase(it);
}

void SoftwareMixer::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) {
  if (!clip || clip->samples.empty() || clip->sampleRate <= 0 || volume <= 0) return;
  std::lock_guard lock(mutex_);
  Voice v;
  v.step = static_cast<double>(clip->sampleRate) / rate_;
  v.clip = std::move(clip);
  // A one-shot starts at its full volume: its own attack is in the clip.
  v.volume = v.target = volume;
  one_shots_.push_back(std::move(v));
}

void SoftwareMixer::SetPaused(bool paused) {
  std::lock_guard lock(mutex_);
  paused_ = paused;
}

int SoftwareMixer::soundingVoices() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(voices_.size() + one_shots_.size() + stopped_.size());
}

bool SoftwareMixer::MixVoice(Voice& v, float* acc, size_t frames) const {
  const std::vector<float>& s = v.clip->samples;
  const double length = static_cast<double>(s.size());
  for (size_t i = 0; i < frames; ++i) {
    if (v.volume < v.target)
      v.volume = std::min(v.target, v.volume + kGlide);
    else if (v.volume > v.target)
      v.volume = std::max(v.target, v.volume - kGlide);
    // Checked after the glide, so a stopped voice that was never mixed, still at volume 0, ends
    // here without a sound.
    if (v.stopping && v.volume <= 0) return false;
    if (v.position >= length) {
      if (!v.loop) return false;
      // The remainder keeps the fraction: position 100.5 in a clip of 100 samples resumes at 0.5,
      // so the loop's pitch stays even across the seam.
      v.position = std::fmod(v.position, length);
    }
    const auto at = static_cast<size_t>(v.position);
    const float frac = static_cast<float>(v.position - static_cast<double>(at));
    // The sample after the last is the first again for a loop, silence otherwise.
    const float next = at + 1 < s.size() ? s[at + 1] : (v.loop ? s[0] : 0.0f);
    acc[i] += (s[at] + (next - s[at]) * frac) * v.volume;
    v.position += v.step;
  }
  return true;
}

void SoftwareMixer::Mix(int16_t* out, size_t frames) {
  std::lock_guard lock(mutex_);
  if (paused_) {
    // The limiter is not run either, so the samples in its delay come out after the pause.
    std::fill(out, out + frames, int16_t{0});
    return;
  }
  acc_.assign(frames, 0.0f);
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (MixVoice(it->second, acc_.data(), frames))
      ++it;
    else
      it = voices_.erase(it);
  }
  auto mix_all = [&](std::vector<Voice>& list) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](Voice& v) { return !MixVoice(v, acc_.data(), frames); }),
               list.end());
  };
  mix_all(one_shots_);
  mix_all(stopped_);
  // Must run once over each block in order, since its delay and gain carry over to the next. Its
  // ceiling stays below 1, so the conversion below fits 16 bits.
  limiter_.Process(acc_.data(), frames);
  for (size_t i = 0; i < frames; ++i)
    out[i] = static_cast<int16_t>(std::lround(acc_[i] * 32768.0f));
}

}  // namespace engine
