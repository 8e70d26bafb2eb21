// AudioClip: a sound as mono float samples in -1..1 at sampleRate, shared by the sources that
// play it. Clips are found by name (AudioClips::Get): a recording added by the front end under
// that name, else a short sound synthesised in memory from the name, so every named sound of the
// content plays something before recordings ship. Synthesis uses a fixed hash of the name, never
// the engine's random source, so it cannot change a replay.
#pragma once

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
