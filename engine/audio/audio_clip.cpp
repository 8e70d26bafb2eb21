/*
 * Resolves sound names to clips and keeps them in one map for the whole process. Get looks in the
 * map, then for a file in the folder, then calls Synthesise, and stores whichever clip it got. Add
 * writes to the map directly, so an added clip wins over a file of the same name. Clear and a
 * change of folder empty the map, so names are resolved afresh, while clips already held elsewhere
 * live on through their shared pointers. The map is used without a lock.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/vorbis_file.h"
#include "engine/audio/wav_file.h"
#include "engine/core/log.h"

namespace engine {

namespace {

struct ClipLibrary {
  std::map<std::string, std::shared_ptr<AudioClip>> clips;
  std::filesystem::path folder;  // where clips are read from; the running game's audio sets it
};

ClipLibrary& TheLibrary() {
  // Mutable static: decoded clips are shared by every engine of the process, read once each.
  static ClipLibrary library;
  return library;
}

std::map<std::string, std::shared_ptr<AudioClip>>& Library() {
  return TheLibrary().clips;
}

std::filesystem::path& Folder() {
  return TheLibrary().folder;
}

// Names are looked up as file names only when they stay inside the folder.
bool PlainFileName(const std::string& name) {
  // These two names hold no separator, so the search below would let them through.
  if (name == "." || name == "..") return false;
  return name.find_first_of("/\\:") == std::string::npos && name.find('\0') == std::string::npos;
}

std::shared_ptr<AudioClip> LoadFile(const std::string& name) {
  if (Folder().empty() || !PlainFileName(name)) return nullptr;
  std::error_code ec;
  std::string error;
  std::shared_ptr<AudioClip> clip;
  // The error_code overload gives false for a path that cannot be examined instead of throwing. A
  // .wav is preferred, and one that exists but fails to decode leads to synthesis, not to the
  // .ogg.
  if (const auto wav = Folder() / (name + ".wav"); std::filesystem::is_regular_file(wav, ec))
    clip = ReadWavFile(wav, name, error);
  else if (const auto ogg = Folder() / (name + ".ogg"); std::filesystem::is_regular_file(ogg, ec))
    clip = ReadVorbisFile(ogg, name, error);
  if (!error.empty()) Log::Warning("sound {} is not used: {}", name, error);
  return clip;
}

// 32-bit FNV-1a, relying on unsigned wrap-around. Unlike std::hash, it gives the same value on
// every platform, so a name keeps its sound.
uint32_t Fnv(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

// `word` must be in lower case, since only the name is lowered. The unsigned char matters because
// std::tolower is undefined for negative values other than EOF.
bool Has(const std::string& name, const char* word) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find(word) != std::string::npos;
}

constexpr float kTwoPi = 6.28318530718f;

}  // namespace

std::shared_ptr<AudioClip> AudioClips::Get(const std::string& name) {
  if (name.empty()) return nullptr;
  auto& lib = Library();
  auto it = lib.find(name);
  if (it != lib.end()) return it->second;
  auto clip = LoadFile(name);
  if (!clip) clip = Synthesise(name);
  // Synthesised clips are kept too, so a name without a file is searched for once; a file that
  // appears later is found only after the map is cleared.
  lib[name] = clip;
  return clip;
}

void AudioClips::Add(std::shared_ptr<AudioClip> clip) {
  // std::move is only a cast here: the clip is emptied inside the assignment, after its name has
  // served as the key.
  if (clip && !clip->name.empty()) Library()[clip->name] = std::move(clip);
}

void AudioClips::Clear() {
  Library().clear();
}

void AudioClips::SetFolder(const std::filesystem::path& folder) {
  // Setting the same folder again must not drop the decoded and added clips.
  if (folder == Folder()) return;
  Folder() = folder;
  Library().clear();
}

const std::filesystem::path& AudioClips::folder() {
  return Folder();
}

std::shared_ptr<AudioClip> AudioClips::Synthesise(const std::string& name, int sample_rate) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = std::max(8000, sample_rate);
  clip->synthesised = true;
  const uint32_t h = Fnv(name);
  const float sr = static_cast<float>(clip->sampleRate);
  // A xorshift generator that starts at 0 stays at 0, so the lowest bit is forced on.
  uint32_t noise = h | 1u;
  auto white = [&noise] {
    noise ^= noise << 13;
    noise ^= noise >> 17;
    noise ^= noise << 5;
    // Dividing by 2^31 maps the 32-bit value to about 0..2, and the subtraction centres it on
    // zero.
    return static_cast<float>(noise) / 2147483648.0f - 1.0f;
  };
  if (Has(name, "music")) {
    // Two seconds of a soft major chord that loops without a click (whole periods).
    const int n = clip->sampleRate * 2;
    clip->samples.resize(n);
    // The base is 110, 220 or 330 Hz. At 110 the three tones run at 110, 137.5 and 165 Hz, which
    // make 220, 275 and 330 full periods in two seconds; a new base or length must keep these
    // counts whole.
    const float base = 110.0f * static_cast<float>(1 + h % 3);
    for (int i = 0; i < n; ++i) {
      const float t = static_cast<float>(i) / sr;
      clip->samples[i] = 0.12f *
                         (std::sin(kTwoPi * base * t) + std::sin(kTwoPi * base * 1.25f * t) +
                          std::sin(kTwoPi * base * 1.5f * t)) /
                         3.0f;
    }
    return clip;
  }
  const bool noisy = Has(name, "sand") || Has(name, "dig") || Has(name, "blast") ||
                     Has(name, "explo") || Has(name, "bomb");
  const float seconds = noisy ? 0.35f : 0.12f + 0.02f * static_cast<float>(h % 5);
  const int n = static_cast<int>(seconds * sr);
  clip->samples.resize(n);
  const float pitch = 300.0f + static_cast<float>(h % 700);
  float low = 0;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / sr;
    // The second factor rises from 0 to 1 in the first 2.5 ms, so the sound does not start with a
    // jump; the exponential then fades it, more slowly for noise.
    const float env = std::exp(-t * (noisy ? 9.0f : 30.0f)) * std::min(1.0f, t * 400.0f);
    float v;
    if (noisy) {
      low += (white() - low) * 0.15f;  // a low-passed rumble
      v = low * 1.6f;
    } else {
      // The frequency heard is the derivative of the phase, pitch x (1 - 0.6t): a 500 Hz click has
      // fallen to 440 Hz at 0.2 s.
      v = std::sin(kTwoPi * pitch * t * (1.0f - 0.3f * t));  // a short falling click
    }
    clip->samples[i] = std::clamp(v * env * 0.5f, -1.0f, 1.0f);
  }
  return clip;
}

}  // namespace engine
