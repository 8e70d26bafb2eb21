// AudioClip: a sound as mono float samples in -1..1 at sampleRate, shared by the sources that
// play it. Clips are found by name (AudioClips::Get): one added under that name, else the file
// <name>.wav or <name>.ogg in the sound folder (assets/sounds, set by the AudioSystem), else a
// short sound synthesised in memory from the name, so a name the content uses without a file
// still plays something. Synthesis uses a fixed hash of the name, never the engine's random
// source, so it cannot change a replay. A file that cannot be read is logged once, with the file
// and the reason, and the name falls back to synthesis.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/fields.h"

namespace engine {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;
  bool synthesised = false;
  float length() const {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0;
  }
};

class AudioClips {
 public:
  // The clip of that name; made on first use and kept. An empty name gives null.
  static std::shared_ptr<AudioClip> Get(const std::string& name);
  // Makes `clip` the one found under its name from now on (a decoded recording).
  static void Add(std::shared_ptr<AudioClip> clip);
  static void Clear();
  // Where files are looked for; on a change every clip kept so far is forgotten.
  static void SetFolder(const std::filesystem::path& folder);
  static const std::filesystem::path& folder();
  // The sound made for a name without a recording: a few tens of milliseconds to a second of
  // tone, chirp or noise, depending on words in the name ("music" loops a soft chord).
  static std::shared_ptr<AudioClip> Synthesise(const std::string& name, int sample_rate = 44100);
};

// In a scene or template a clip field is written as the clip's name, or null.
template <>
struct Codec<std::shared_ptr<AudioClip>> {
  static void Read(const Json& j, std::shared_ptr<AudioClip>& v, FieldIO&,
                   const std::string& where) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    if (!j.is_string()) FieldIO::Fail(where, "expected a clip name (a string) or null");
    v = AudioClips::Get(j.get<std::string>());
  }
  static Json Write(const std::shared_ptr<AudioClip>& v) {
    if (!v) return nullptr;
    return v->name;
  }
};

}  // namespace engine
