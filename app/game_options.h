// The game's command-line options, shared by the desktop game and the headless runner.
#pragma once

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace kavro_app {

struct GameOptions {
  bool headless = false;
  std::optional<int> level;       // build index to start at; the saved level otherwise
  float seconds = 5.0f;           // headless run length, game seconds
  uint32_t seed = 1;              // engine random seed
  std::filesystem::path userdir;  // where progress is kept; empty: the user's data folder
  std::filesystem::path assets;   // empty: the build's asset folder
  float frame_time = 1.0f / 60.0f;
  std::optional<int> frames;         // run length in frames; wins over seconds when both are set
  std::filesystem::path screenshot;  // write the last frame here as PNG
  bool autoplay = false;             // replay the level's reference dig
  std::filesystem::path script;      // timed input events (touches, pointer, clicks) from JSON
  bool hint = false;                 // play the level through the HUD's hint button
  std::filesystem::path record;      // on a win, write the solution recorded in this run here
  std::string tut_hand;              // finger marker: "off", "hand", "pickaxe" or "shovel"
  std::filesystem::path audio_out;   // write the run's mixed sound here as 16-bit PCM WAV
  // The wall clock's start (`--clock`), for tests and tools; the machine's clock otherwise.
  std::optional<std::chrono::system_clock::time_point> clock;
  // The ad network's settings over its file (`--ads fill=F,latency=MS,fail=P`); empty: the file's.
  std::string ads;
  int window_width = 540;  // window or off-screen frame size, pixels
  int window_height = 960;
};

// The longest headless run, in game seconds.
inline constexpr float kMaxRunSeconds = 36000.0f;

// Why `text` is not a run length for --seconds (a finite number from 0 to kMaxRunSeconds), or
// "" when it is one. "nan" and "inf" parse as numbers, so a bare range check would let them by.
inline std::string RunSecondsProblem(const std::string& text) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v) || v < 0 ||
      v > kMaxRunSeconds)
    return "--seconds: expected a number of game seconds from 0 to 36000, found \"" + text + "\"";
  return "";
}

}  // namespace kavro_app
