// Runs the game without a window: a fixed frame time, as many frames as the options ask, then a
// summary. The last line on stdout is one JSON object that tools and tests read.
#pragma once

#include <nlohmann/json.hpp>

#include "app/game_options.h"

namespace kavro_app {

// Fields: level (build index), scene, result ("won", "lost" or "running"), frames,
// game_seconds. Returns the process exit code (0 unless the run could not start).
int RunHeadless(const GameOptions& options, nlohmann::ordered_json& summary);

}  // namespace kavro_app
