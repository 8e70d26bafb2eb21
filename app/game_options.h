// The game's command-line options, shared by the desktop game and the headless runner.
#pragma once

#include <fcntl.h>
#include <unistd.h>
#include <chrono>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace kavro_app {

struct GameOptions {
  bool headless = false;
  std::optional<int> level;       // build index to start at; the saved level otherwise
  std::optional<int> puzzle;      // puzzle level id to play (the puzzle scene); wins over level
  bool home = false;              // open on the home scene (the choice of modes); level wins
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
  // The ad network and the analytics providers, which run threads of their own where the build
  // has threads (the browser build serves them from the frame instead). A tool that forks its
  // work from a session (the level check) turns them off: a fork copies only the thread that
  // forks, and a lock another thread held stays locked in the copy.
  bool threadedServices = true;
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

// Why `text` is not a folder for --userdir, or "" (CLI11 puts the option's name before it). An
// empty path would fall back on the default folder (the home folder's data folder) while the player
// asked for another one.
inline std::string UserDirProblem(const std::string& text) {
  if (!text.empty()) return "";
  return "expected a folder for saved progress, found an empty path (leave --userdir out to use "
         "the default folder)";
}

// Why a solution cannot be recorded into `text` for --record, or "": checked before play starts,
// so a file that cannot be written is not found out only after the level was won. The file is
// opened for writing without truncating it; one that did not exist is removed again.
inline std::string RecordFileProblem(const std::string& text) {
  if (text.empty()) return "expected a file to write the solution to, found an empty path";
  int fd = open(text.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
  const bool created = fd >= 0;
  if (!created && errno == EEXIST) fd = open(text.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return text + " cannot be written (" + std::strerror(errno) + ")";
  close(fd);
  if (created) unlink(text.c_str());
  return "";
}

// What the options ask that no run can do, or "": --record beside --hint (the hint plays the
// level's stored solution, and the game records only while no solution plays), and a headless
// --record with nothing to play the level.
inline std::string OptionsProblem(const GameOptions& options) {
  if (options.record.empty()) return "";
  if (options.hint)
    return "--record cannot be used with --hint: the hint plays the level's stored solution "
           "back, and a solution is recorded only while none plays; record with --script, "
           "--autoplay or by hand";
  if (options.headless && !options.autoplay && options.script.empty())
    return "--record in a headless run needs --script or --autoplay to play the level";
  return "";
}

}  // namespace kavro_app
