// DigTrial: one play of a level with a given dig, in this process, the way the game's headless
// runner plays it: a fresh game session, the level loaded by build index, play tapped on frame 1
// and the digs fed as finger drags through the same input script autoplay uses. The trial ends as
// soon as the outcome is settled:
//   - won: the truck has received its goal of sand balls;
//   - lost: the truck asked for the level-failed panel, or, once every dig is done, the balls
//     could no longer fill the goal (too few left above the truck), or no ball has moved for
//     kRestSeconds (longer than any piece takes to act on its own: wood goes 1.5 s after a
//     blast), or the time limit passed.
// The game keeps process-wide state between levels, so the checker runs each trial in a child
// process of its own (TrialPool).
#pragma once

#include <filesystem>
#include <string>

#include "game/solution/solution.h"

namespace kavro_tools {

struct TrialSpec {
  int level = 1;
  Kavro::Solution dig;  // the digs, with the waits before them in physics steps
  float seconds = 45.0f;
};

struct TrialResult {
  bool won = false;
  int goal = 0;
  int delivered = 0;
  float seconds = 0;      // game time at the end
  std::string ended_by;   // "goal", "failed panel", "too few balls", "at rest", "time limit", "error"
};

inline constexpr float kRestSeconds = 2.0f;

// Plays `spec` with the assets in `assets` (empty: the game's own) and progress kept in
// `userdir`.
TrialResult RunTrial(const TrialSpec& spec, const std::filesystem::path& assets,
                     const std::filesystem::path& userdir);

}  // namespace kavro_tools
