// The mix's peak limiter on synthetic signals: untouched below the ceiling, a smooth turn-down
// (never a flattened top) over it, back to untouched after the release, and the same samples
// however the stream is cut into blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/peak_limiter.h"

namespace {

using engine::PeakLimiter;

constexpr int kRate = 44100;

// A sine of `amplitude` at `hz`, `seconds` long, louder by `burst` between 0.2 and 0.3 s.
std::vector<float> Sine(float amplitude, float hz, double seconds, float burst = 1) {
  std::vector<float> s(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const float a = t >= 0.2 && t < 0.3 ? amplitude * burst : amplitude;
    s[i] = a * static_cast<float>(std::sin(2 * std::numbers::pi * hz * t));
  }
  return s;
}

std::vector<float> Limited(const std::vector<float>& in, size_t block = 0) {
  PeakLimiter limiter(kRate);
  std::vector<float> out = in;
  if (block == 0) block = out.size();
  for (size_t at = 0; at < out.size(); at += block)
    limiter.Process(out.data() + at, std::min(block, out.size() - at));
  return out;
}

TEST(PeakLimiter, BelowTheCeilingTheSignalPassesExactlyOnlyDelayed) {
  const PeakLimiter limiter(kRate);
  EXPECT_EQ(limiter.latency(), 66) << "1.5 ms at 44.1 kHz";
  const auto in = Sine(0.85f, 440, 0.5);
  const auto out = Limited(in);
  const size_t lag = static_cast<size_t>(limiter.latency());
  for (size_t i = 0; i < lag; ++i) ASSERT_EQ(out[i], 0.0f);
  for (size_t i = 0; i + lag < in.size(); ++i) ASSERT_EQ(out[i + lag], in[i]) << i;
}

TEST(PeakLimiter, AnOverloadIsTurnedDownSmoothlyUnderTheCeilingAndThenLetGo) {
  // A quiet tone, then 0.1 s of it 12 dB over the ceiling (a crowd of sounds at once), for a
  // tone low enough that a clipper would flatten whole crests, and one near the top of a clip.
  for (const float hz : {60.0f, 440.0f, 3000.0f}) {
    SCOPED_TRACE(hz);
    const float ceiling = engine::PeakLimiterDef{}.ceiling;
    const auto in = Sine(0.5f, hz, 1.5, 4 * ceiling / 0.5f);
    const auto out = Limited(in);
    const size_t lag = 66;
    float peak = 0, step = 0;
    int at_ceiling = 0, longest = 0;
    float gain_before = 1;
    for (size_t i = 0; i + lag < in.size(); ++i) {
      const float y = out[i + lag];
      peak = std::max(peak, std::fabs(y));
      at_ceiling = std::fabs(y) >= ceiling - 1.0f / 32768 ? at_ceiling + 1 : 0;
      longest = std::max(longest, at_ceiling);
      // The gain (out over in, where the input is not near a zero crossing) moves by small steps.
      if (std::fabs(in[i]) > 0.05f) {
        const float gain = y / in[i];
        if (i > 0 && std::fabs(in[i - 1]) > 0.05f)
          step = std::max(step, std::fabs(gain - gain_before));
        gain_before = gain;
      }
    }
    EXPECT_LE(peak, ceiling);
    EXPECT_GT(peak, 0.97f * ceiling) << "turned down to the ceiling, not far below it";
    // A clipper holds every sample of a crest at the ceiling; here a crest touches it at most
    // at its top (two samples where the top falls between them).
    EXPECT_LE(longest, 2);
    EXPECT_LT(step, 1.0f / 66) << "the gain glides over the look-ahead at least";
    // Inside the burst the gain is about a quarter: the tone is scaled, keeping its shape.
    const size_t mid = static_cast<size_t>(0.25 * kRate);
    EXPECT_NEAR(out[mid + lag] / in[mid], ceiling / (4 * ceiling), 0.03f);
    // Well after the burst (released), the quiet tone passes exactly again.
    for (size_t i = static_cast<size_t>(1.2 * kRate); i + lag < in.size(); ++i)
      ASSERT_EQ(out[i + lag], in[i]) << i;
  }
}

TEST(PeakLimiter, ASingleSpikeIsMetByAGlideOnBothSides) {
  std::vector<float> in(4000, 0.2f);
  in[2000] = 3.0f;  // one sample nearly 11 dB over
  const auto out = Limited(in);
  const float ceiling = engine::PeakLimiterDef{}.ceiling;
  const size_t lag = 66;
  EXPECT_NEAR(out[2000 + lag], ceiling, 1e-6f);
  // The level around it dips over the look-ahead before and rises after, never jumps.
  EXPECT_LT(out[2000 + lag - 1], 0.2f);
  EXPECT_GT(out[2000 + lag - 60], out[2000 + lag - 1]);
  for (size_t i = 1000; i < 3900; ++i) {
    if (i == 2000 + lag || i == 2001 + lag) continue;
    ASSERT_LT(std::fabs(out[i] - out[i - 1]), 0.2f / 60) << i;
  }
}

TEST(PeakLimiter, TheSameInputGivesTheSameSamplesHoweverItIsCutIntoBlocks) {
  auto in = Sine(0.6f, 220, 0.6, 3);
  // Some samples a sum of many voices could reach, and what a broken source might hand over.
  in[100] = 40.0f;
  in[101] = -40.0f;
  in[5000] = NAN;
  in[5001] = INFINITY;
  const auto whole = Limited(in);
  for (size_t block : {1, 7, 735, 1024}) {
    const auto cut = Limited(in, block);
    ASSERT_EQ(cut.size(), whole.size());
    for (size_t i = 0; i < whole.size(); ++i) ASSERT_EQ(cut[i], whole[i]) << block << " @ " << i;
  }
  for (float y : whole) {
    ASSERT_TRUE(std::isfinite(y));
    ASSERT_LE(std::fabs(y), engine::PeakLimiterDef{}.ceiling);
  }
}

}  // namespace
