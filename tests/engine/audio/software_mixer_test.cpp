// The software mixer: what a voice sounds like sample by sample (rate, pitch, loop, glides,
// limiting, pause), and the game-time recording that writes exactly the samples of each frame.
// The mix comes out latency() samples late (the limiter's look-ahead); the recording takes that
// delay off again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/software_mixer.h"
#include "engine/audio/wav_file.h"
#include "engine/audio/wav_recording_output.h"

namespace {

using engine::SoftwareMixer;

std::shared_ptr<engine::AudioClip> Ramp(int n, int rate = 1000) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = "ramp";
  clip->sampleRate = rate;
  for (int i = 0; i < n; ++i) clip->samples.push_back(static_cast<float>(i) / 1000.0f);
  return clip;
}

std::vector<int16_t> Mix(SoftwareMixer& m, size_t n) {
  std::vector<int16_t> out(n);
  m.Mix(out.data(), n);
  return out;
}

TEST(SoftwareMixer, AOneShotPlaysItsSamplesOnceAtTheMixersRate) {
  struct Case {
    int clip_rate, mixer_rate;
    size_t expect_frames;  // samples heard before silence
  };
  // Same rate: sample for sample; a clip at half the rate lasts twice as long, interpolated.
  const Case cases[] = {{8000, 8000, 400}, {4000, 8000, 800}, {16000, 8000, 200}};
  for (const Case& c : cases) {
    SoftwareMixer m(c.mixer_rate);
    m.PlayOneShot(Ramp(400, c.clip_rate), 1.0f);
    const auto out = Mix(m, 1000);
    size_t first = out.size(), last = 0;
    for (size_t i = 0; i < out.size(); ++i)
      if (out[i] != 0) {
        first = std::min(first, i);
        last = i;
      }
    ASSERT_GE(m.latency(), 1);
    EXPECT_EQ(first, static_cast<size_t>(m.latency()) + 1) << "the ramp's first sample is 0";
    EXPECT_NEAR(static_cast<double>(last + 1 - m.latency()), static_cast<double>(c.expect_frames),
                2.0)
        << c.clip_rate << " Hz into " << c.mixer_rate;
    EXPECT_EQ(m.soundingVoices(), 0);
  }
  SoftwareMixer m(8000);
  const size_t lag = static_cast<size_t>(m.latency());
  m.PlayOneShot(Ramp(400, 8000), 1.0f);
  const auto out = Mix(m, lag + 5);
  EXPECT_EQ(out[lag + 3], std::lround(0.003 * 32768));
  // Half the rate interpolates between neighbours.
  SoftwareMixer half(8000);
  half.PlayOneShot(Ramp(400, 4000), 1.0f);
  EXPECT_EQ(Mix(half, lag + 4)[lag + 3], std::lround(0.0015 * 32768));
}

TEST(SoftwareMixer, VoicesLoopGlideToNewVolumesAndStopWithoutAClick) {
  SoftwareMixer m(8000);
  auto dc = std::make_shared<engine::AudioClip>();
  dc->name = "dc";
  dc->sampleRate = 8000;
  dc->samples.assign(100, 0.5f);
  const size_t lag = static_cast<size_t>(m.latency());
  constexpr size_t ramp = SoftwareMixer::kRampSamples;
  m.Start(7, dc, 1.0f, 1.0f, true);
  auto out = Mix(m, 2000);  // twenty times the clip: a loop never ends by itself
  EXPECT_GT(out[lag + 1], 0);
  EXPECT_LT(out[lag + 1], out[lag + ramp / 2]) << "a start glides in";
  EXPECT_EQ(out[lag + ramp], 16384);
  EXPECT_EQ(out[1999], 16384);
  m.SetVolume(7, 0.5f);
  out = Mix(m, lag + ramp + 1);
  EXPECT_GT(out[lag], 8192);
  EXPECT_EQ(out.back(), 8192) << "a new volume is reached within the glide";
  m.Stop(7);
  out = Mix(m, lag + ramp);
  EXPECT_GT(out[lag], 0) << "a stop glides out";
  EXPECT_EQ(Mix(m, lag + 10)[lag + 9], 0);
  EXPECT_EQ(m.soundingVoices(), 0);
  // Pitch 2 plays through twice as fast.
  m.PlayOneShot(dc, 1.0f);
  m.Start(8, dc, 1.0f, 2.0f, false);
  Mix(m, 60);
  EXPECT_EQ(m.soundingVoices(), 1) << "the voice at pitch 2 has ended, the one-shot has not";
}

TEST(SoftwareMixer, LoudSumsAreTurnedDownUnderTheCeilingAndAPausedMixerIsSilentAndHeld) {
  SoftwareMixer m(8000);
  const size_t lag = static_cast<size_t>(m.latency());
  const auto ceiling = static_cast<int>(std::lround(m.ceiling() * 32768));
  auto loud = std::make_shared<engine::AudioClip>();
  loud->name = "loud";
  loud->sampleRate = 8000;
  loud->samples.assign(50, -0.9f);
  // Three at once sum to -2.7: far past full scale.
  for (int i = 0; i < 3; ++i) m.PlayOneShot(loud, 1.0f);
  m.SetPaused(true);
  for (int16_t s : Mix(m, 50)) ASSERT_EQ(s, 0);
  m.SetPaused(false);
  const auto out = Mix(m, lag + 50);
  for (int16_t s : out) ASSERT_GE(s, -ceiling);
  EXPECT_EQ(out[lag], -ceiling) << "the gain was down before the sum arrived";
  EXPECT_EQ(out[lag + 49], -ceiling) << "nothing moved on while paused";
  EXPECT_EQ(Mix(m, lag + 1)[lag], 0);
}

TEST(WavRecordingOutput, EachFrameWritesTheSamplesItsTimeCoversWithoutDrift) {
  const auto path =
      std::filesystem::temp_directory_path() / ("kavro_rec_" + std::to_string(::getpid()) + ".wav");
  {
    engine::WavRecordingOutput rec(path, 44100);
    ASSERT_TRUE(rec.ok());
    rec.PlayOneShot(Ramp(10, 44100), 1.0f);
    // 1/60 s is 735 samples; 1/30 s of frames at 44.1 kHz is 1470; a frame of 1/7 s is not a
    // whole number of samples, and the running total keeps the file on time.
    for (int i = 0; i < 60; ++i) rec.FrameRendered(1.0 / 60);
    for (int i = 0; i < 7; ++i) rec.FrameRendered(1.0 / 7);
    rec.FrameRendered(0);
    EXPECT_TRUE(rec.Finish());
    rec.FrameRendered(1.0);  // after the end: not written
  }
  std::string error;
  auto clip = engine::ReadWavFile(path, "rec", error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->samples.size(), 2u * 44100u);
  EXPECT_FLOAT_EQ(clip->samples[5], std::lround(0.005 * 32768) / 32768.0f);
  std::filesystem::remove(path);

  engine::WavRecordingOutput nowhere(std::filesystem::path("/nonexistent/dir/x.wav"));
  EXPECT_FALSE(nowhere.ok());
  nowhere.FrameRendered(1.0);
}

}  // namespace
