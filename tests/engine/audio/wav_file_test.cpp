// WAV reading and writing, hostile WAV files, and the shipped sounds decoding by name.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/vorbis_file.h"
#include "engine/audio/wav_file.h"
#include "engine/core/engine.h"

namespace {

namespace fs = std::filesystem;

// Checks the WAV reader and writer and the lookup of sounds by name. Most WAV inputs are built in
// memory: Fmt and Data make chunks out of Le16 and Le32 numbers, Riff wraps them, and ReadWavBytes
// must return either a mono clip or null with an error text. Files that must exist on disk go into
// a temporary directory named after the process id, which this function creates and the tests
// using it remove at their end. The folder AudioClips reads from is static, so the last test has
// to clear it again.
fs::path TempFile(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("kavro_wav_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir / name;
}

// Lowest byte first, as RIFF stores its numbers: 1000 is 0x3E8 and becomes E8 03 00 00. Each cast
// keeps only the low eight bits.
std::string Le32(uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}
std::string Le16(uint16_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8)};
}

// The 16 is the length of the chunk body: 2 + 2 + 4 + 4 + 2 + 2 bytes. Byte rate and frame size
// are derived, so 44100 Hz stereo at 16 bits gives 176400 and 4. Nothing is checked here, which
// lets the tests build formats the reader must refuse.
std::string Fmt(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits) {
  return "fmt " + Le32(16) + Le16(format) + Le16(channels) + Le32(rate) +
         Le32(rate * channels * bits / 8) + Le16(static_cast<uint16_t>(channels * bits / 8)) +
         Le16(bits);
}
// The size counts the four bytes of "WAVE" and the chunks, but not the eight bytes of "RIFF" and
// the size itself.
std::string Riff(const std::string& chunks) {
  return "RIFF" + Le32(4 + chunks.size()) + "WAVE" + chunks;
}
// Adds no padding byte, so callers pass an even number of bytes.
std::string Data(const std::string& bytes) {
  return "data" + Le32(bytes.size()) + bytes;
}

TEST(WavFile, WhatTheWriterWritesTheReaderReadsBack) {
  const fs::path path = TempFile("round.wav");
  const std::vector<int16_t> frames = {0, 16384, -16384, 32767, -32768, 1};
  {
    engine::WavWriter w(path, 22050, 1);
    ASSERT_TRUE(w.ok());
    // Writing in two parts shows that a second call appends to the first.
    w.Write(frames.data(), 2);
    w.Write(frames.data() + 2, frames.size() - 2);
    EXPECT_EQ(w.framesWritten(), frames.size());
    EXPECT_TRUE(w.Finish());
  }
  // A 44-byte header and six samples of two bytes each: 56 bytes.
  EXPECT_EQ(fs::file_size(path), 44 + frames.size() * 2);
  std::string error;
  auto clip = engine::ReadWavFile(path, "round", error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->sampleRate, 22050);
  ASSERT_EQ(clip->samples.size(), frames.size());
  for (size_t i = 0; i < frames.size(); ++i)
    EXPECT_FLOAT_EQ(clip->samples[i], static_cast<float>(frames[i]) / 32768.0f);
  fs::remove_all(path.parent_path());
}

TEST(WavFile, StereoAndEightBitAreMixedToMonoAndOtherChunksSkipped) {
  // An odd-sized chunk before the format is padded to an even length.
  const std::string stereo = Riff("LIST" + Le32(3) + "abc" + std::string(1, '\0') +
                                  Fmt(1, 2, 44100, 16) + Data(Le16(16384) + Le16(0)));
  std::string error;
  auto clip = engine::ReadWavBytes(stereo, "s", "s.wav", error);
  ASSERT_TRUE(clip) << error;
  ASSERT_EQ(clip->samples.size(), 1u);
  // The one stereo frame holds 16384 and 0, that is 0.5 and 0, and their average is 0.25.
  EXPECT_FLOAT_EQ(clip->samples[0], 0.25f);
  // Eight-bit WAV samples are unsigned with silence at 0x80, so 0xC0 reads as (192 - 128) / 128 =
  // 0.5.
  auto bytes8 =
      engine::ReadWavBytes(Riff(Fmt(1, 1, 8000, 8) + Data("\x80\xc0")), "b", "b.wav", error);
  ASSERT_TRUE(bytes8) << error;
  EXPECT_FLOAT_EQ(bytes8->samples[1], 0.5f);
}

TEST(WavFile, BrokenFilesAreRefusedNamingTheFileAndWhatIsWrong) {
  const std::string pcm = Le16(1000) + Le16(2000);
  struct Case {
    const char* what;
    std::string bytes;
    const char* expect;
  };
  // The last column is a fragment the error must contain. In the truncated case the chunk claims
  // 1000 bytes and has four. The huge size lies so close to the 32-bit limit that adding it to an
  // offset in 32 bits would wrap around, yet it must still be reported as past the end.
  const Case cases[] = {
      {"empty", "", "no RIFF"},
      {"an Ogg file", "OggS" + std::string(40, '\0'), "no RIFF"},
      {"no format", Riff(Data(pcm)), "before \"fmt \""},
      {"no data", Riff(Fmt(1, 1, 44100, 16)), "no \"data\""},
      {"compressed", Riff(Fmt(2, 1, 44100, 16) + Data(pcm)), "not PCM"},
      {"24-bit", Riff(Fmt(1, 1, 44100, 24) + Data(pcm)), "bits per sample 24"},
      {"six channels", Riff(Fmt(1, 6, 44100, 16) + Data(pcm)), "channels 6"},
      {"rate 0", Riff(Fmt(1, 1, 0, 16) + Data(pcm)), "sample rate 0"},
      {"truncated data", Riff(Fmt(1, 1, 44100, 16)) + "data" + Le32(1000) + pcm, "past the end"},
      {"huge chunk", Riff("junk" + Le32(0xFFFFFFF0u)), "past the end"},
      {"short format", Riff("fmt " + Le32(4) + "abcd"), "too short"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(engine::ReadWavBytes(c.bytes, "x", "bad.wav", error), nullptr) << c.what;
    EXPECT_NE(error.find("bad.wav: "), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.what << ": " << error;
  }
  std::string error;
  EXPECT_EQ(engine::ReadWavFile(TempFile("missing.wav"), "m", error), nullptr);
  EXPECT_NE(error.find("missing.wav: cannot be opened"), std::string::npos) << error;
  EXPECT_EQ(engine::ReadVorbisFile(TempFile("missing.ogg"), "m", error), nullptr);
  const fs::path not_ogg = TempFile("not.ogg");
  // The unnamed stream is closed at the end of this statement, so the text is on disk before the
  // reader opens the file.
  std::ofstream(not_ogg) << "this is no music";
  EXPECT_EQ(engine::ReadVorbisFile(not_ogg, "n", error), nullptr);
  EXPECT_NE(error.find("not.ogg: not an Ogg Vorbis stream"), std::string::npos) << error;
  fs::remove_all(not_ogg.parent_path());
}

TEST(AudioClips, TheShippedSoundsLoadByNameAndABrokenFileFallsBack) {
  engine::Engine eng;
  engine::AudioClips::SetFolder(eng.assetsPath() / "sounds");
  struct Case {
    const char* name;
    float min_seconds, max_seconds;
  };
  const Case cases[] = {{"dig", 1.1f, 1.3f},          {"ball_click_2", 0.05f, 0.1f},
                        {"truck_1", 0.4f, 0.5f},      {"win", 1.7f, 1.9f},
                        {"music_play", 35.0f, 36.5f}, {"music_menu", 33.5f, 35.0f}};
  for (const Case& c : cases) {
    auto clip = engine::AudioClips::Get(c.name);
    ASSERT_TRUE(clip) << c.name;
    // Get() also returns a clip when no file can be used, so this flag is what proves the sound
    // was decoded from the folder.
    EXPECT_FALSE(clip->synthesised) << c.name;
    EXPECT_EQ(clip->sampleRate, 44100) << c.name;
    EXPECT_GE(clip->length(), c.min_seconds) << c.name;
    EXPECT_LE(clip->length(), c.max_seconds) << c.name;
    float peak = 0;
    for (float s : clip->samples) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.1f) << c.name << " is silent";
    EXPECT_LE(peak, 1.0f) << c.name;
  }
  // A name that would leave the folder is never looked up as a file.
  EXPECT_TRUE(engine::AudioClips::Get("../sounds/dig")->synthesised);

  const fs::path folder = TempFile("sounds");
  fs::create_directories(folder);
  // Only the first four bytes of a WAV header, so decoding fails and Get() must still return a
  // clip, a synthesised one.
  std::ofstream(folder / "broken.wav") << "RIFF";
  engine::AudioClips::SetFolder(folder);
  auto broken = engine::AudioClips::Get("broken");
  ASSERT_TRUE(broken);
  EXPECT_TRUE(broken->synthesised);
  // The folder setting outlives this test, and the directory it names is deleted on the next line.
  engine::AudioClips::SetFolder({});
  fs::remove_all(folder.parent_path());
}

}  // namespace
