#include "engine/audio/peak_limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

PeakLimiter::PeakLimiter(int sample_rate, PeakLimiterDef def) : def_(def) {
  const int rate = std::max(1, sample_rate);
  // Full scale is the most a 16-bit sample holds.
  def_.ceiling = std::clamp(def_.ceiling, 1e-3f, 32767.0f / 32768.0f);
  const auto samples = [rate](float seconds) {
    return static_cast<int>(std::lround(std::max(0.0f, seconds) * static_cast<float>(rate)));
  };
  ahead_ = std::max(1, samples(def_.lookAheadSeconds));
  window_ = ahead_ + samples(def_.holdSeconds) + 1;
  const double release_samples = std::max(1.0, static_cast<double>(def_.releaseSeconds) * rate);
  release_rate_ = static_cast<float>(1.0 - std::exp(-1.0 / release_samples));
  // Once within 0.1% of 1 the glide goes on in a straight line and arrives, so a limiter that
  // has nothing more to do passes its input exactly again.
  release_floor_ = release_rate_ * 1e-3f;
  delay_.assign(static_cast<size_t>(ahead_), 0.0f);
  minima_.resize(static_cast<size_t>(window_));
  held_.assign(static_cast<size_t>(ahead_ + 1), 1.0f);
  held_sum_ = static_cast<double>(held_.size());
}

void PeakLimiter::Process(float* samples, size_t frames) {
  for (size_t i = 0; i < frames; ++i) samples[i] = Step(samples[i]);
}

float PeakLimiter::Step(float x) {
  if (!std::isfinite(x)) x = 0;
  const float c = def_.ceiling;
  const float size = std::fabs(x);
  const float request = size > c ? c / size : 1.0f;

  // The window's smallest request: drop the one that left the window and those the new one
  // undercuts, then keep the new one.
  const size_t cap = minima_.size();
  while (minima_size_ > 0 && minima_[minima_head_].index <= index_ - window_) {
    minima_head_ = (minima_head_ + 1) % cap;
    --minima_size_;
  }
  while (minima_size_ > 0 && minima_[(minima_head_ + minima_size_ - 1) % cap].gain >= request)
    --minima_size_;
  minima_[(minima_head_ + minima_size_) % cap] = {index_, request};
  ++minima_size_;
  const float held = minima_[minima_head_].gain;

  // Averaged over one look-ahead; summed afresh once round, so no rounding piles up.
  held_sum_ += static_cast<double>(held) - held_[held_at_];
  held_[held_at_] = held;
  if (++held_at_ == held_.size()) {
    held_at_ = 0;
    held_sum_ = 0;
    for (float h : held_) held_sum_ += h;
  }
  const float ramp = static_cast<float>(held_sum_ / static_cast<double>(held_.size()));

  const float rise = std::max((1.0f - gain_) * release_rate_, release_floor_);
  gain_ = std::min({ramp, gain_ + rise, 1.0f});

  const float out = delay_[delay_at_] * gain_;
  delay_[delay_at_] = x;
  delay_at_ = (delay_at_ + 1) % delay_.size();
  ++index_;
  // Only rounding can reach past the ceiling here.
  return std::clamp(out, -c, c);
}

}  // namespace engine
