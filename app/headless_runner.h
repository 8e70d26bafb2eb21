// Runs the game without a window: a fixed frame time, as many frames as the options ask, then a
// summary. The last line on stdout is one JSON object that tools and tests read.
//
// With --autoplay the runner taps play and replays the level's reference dig; with --script it
// plays the given input script. Either way the run ends early when the truck asks for the level
// complete ("LC") or level failed ("OC") panel, and a level still undecided at the time limit
// counts as lost. Without either, the run lasts its frames or seconds and stays "running".
#pragma once

#include <nlohmann/json.hpp>

#include "app/game_options.h"

namespace kavro_app {

// Game seconds a played run may last when the options set no length of their own.
inline constexpr float kPlayTimeLimit = 60.0f;

// Fields: level (build index), scene, result ("won", "lost", "running" or "error"), frames,
// game_seconds; for played runs also goal, delivered, bonus and ended_by ("LC", "OC" or
// "time limit"); on failure to start, error. Returns the process exit code: 0 unless the run
// could not start (an unknown level, a broken level, script or reference dig).
int RunHeadless(const GameOptions& options, nlohmann::ordered_json& summary);

}  // namespace kavro_app
