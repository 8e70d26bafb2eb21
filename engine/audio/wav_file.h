// WAV files: reading 8- or 16-bit PCM (mono or stereo, stereo mixed down) into an AudioClip, and
// writing the game's mixed output as 16-bit PCM.
//
// The reader checks every size against the file before it trusts it: a short, truncated or
// foreign file gives an error that names the file and the part that is wrong, never a crash.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

// The clip in `path`, named `name`; null with `error` set ("<file>: <what>") when it cannot be
// read.
std::shared_ptr<AudioClip> ReadWavFile(const std::filesystem::path& path, const std::string& name,
                                       std::string& error);
// The same from bytes already in memory; `where` names them in errors.
std::shared_ptr<AudioClip> ReadWavBytes(const std::string& bytes, const std::string& name,
                                        const std::string& where, std::string& error);

// Writes 16-bit PCM frames as they come; the header's sizes are filled in by Finish (or the
// destructor), so a run that ends early still leaves a playable file of what was written.
class WavWriter {
 public:
  WavWriter(const std::filesystem::path& path, int sample_rate, int channels);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  bool ok() const { return ok_; }
  const std::filesystem::path& path() const { return path_; }
  // `frames` frames of interleaved samples (frames x channels values).
  void Write(const int16_t* samples, size_t frames);
  uint64_t framesWritten() const { return frames_; }
  // Settles the header; false when the file could not be written completely.
  bool Finish();

 private:
  std::filesystem::path path_;
  std::ofstream out_;
  int sample_rate_;
  int channels_;
  uint64_t frames_ = 0;
  bool ok_ = false;
  bool finished_ = false;
};

}  // namespace engine
