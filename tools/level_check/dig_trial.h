// DigTrial: one play of a level with a given dig, in this process, the way the game's headless
// runner plays it: a fresh game session, the level loaded by build index, play tapped on frame 1
// and the digs fed as finger drags through the same input script autoplay uses. The trial ends as
// soon as the outcome is settled:
//   - won: the truck has received its goal of sand balls;
//   - lost: the truck asked for the level-failed panel, or, once every dig is done, the balls
//     could no longer fill the goal (too few left above the truck), or no ball has moved for
//     the trial's rest time (longer than any piece takes to act on its own: wood goes 1.5 s
//     after a blast, so levels with a bomb wait longer), or the time limit passed.
// The game keeps process-wide state between levels, so the checker runs each trial in a child
// process of its own (TrialPool), forked from a prepared level.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "game/solution/solution.h"

namespace kavro_app {
class GameSession;
}

namespace kavro_tools {

// How long every ball must rest before a trial counts as over: without a bomb nothing moves a
// resting ball; with one, its wood falls 1.5 s after the blast.
inline constexpr float kRestSeconds = 1.0f;
inline constexpr float kRestSecondsWithBomb = 2.0f;

struct TrialSpec {
  int level = 1;
  Kavro::Solution dig;  // the digs, with the waits before them in physics steps
  float seconds = 45.0f;
  float rest_seconds = kRestSeconds;
  // Frames play is tapped (and every dig starts) after the frame autoplay taps on: the frames and
  // physics steps then meet in another phase.
  int tap_delay = 0;
};

struct TrialResult {
  bool won = false;
  int goal = 0;
  int delivered = 0;
  float seconds = 0;  // game time at the end
  std::string
      ended_by;  // "goal", "failed panel", "too few balls", "at rest", "time limit", "error"
};

// A game session with a level loaded and not yet run a frame: the state every trial of that level
// starts from. The pool forks one child per trial from it, so the session is started once per
// level and batch rather than once per trial.
struct PreparedLevel {
  int level = 0;
  std::unique_ptr<kavro_app::GameSession> session;
  std::string error;  // why the level could not be loaded; empty when it was
  ~PreparedLevel();
};

// Starts a session with the assets in `assets` (empty: the game's own) and progress kept in
// `userdir`, and loads `level` as the game does.
std::unique_ptr<PreparedLevel> PrepareLevel(int level, const std::filesystem::path& assets,
                                            const std::filesystem::path& userdir);

// Plays `trial` on `prepared` (which it runs on: a prepared level serves one trial).
TrialResult PlayTrial(PreparedLevel& prepared, const TrialSpec& trial);

// Both in one: a fresh session for one trial.
TrialResult RunTrial(const TrialSpec& trial, const std::filesystem::path& assets,
                     const std::filesystem::path& userdir);

}  // namespace kavro_tools
