// Runs the game without a window: a fixed frame time, as many frames as the options ask, then a
// summary. The last line on stdout is one JSON object that tools and tests read.
//
// With --autoplay the runner taps play and replays the level's reference dig; with --script it
// plays the given input script; with both, the script's events are fed beside the dig's. The
// run ends early once the truck has asked for the level complete ("LC") or level failed ("OC")
// panel; with a --script (which then also taps play itself), only once the HUD has shown that
// panel and the script's last event has been fed (plus a few frames), so a script can go on to
// click the panel's controls. A level still undecided at
// the time limit counts as lost. Without either, the run lasts its frames or seconds and stays
// "running".
#pragma once

#include <nlohmann/json.hpp>

#include "app/game_options.h"

namespace kavro_app {

// Game seconds a played run may last when the options set no length of their own.
inline constexpr float kPlayTimeLimit = 60.0f;

// Fields: level (build index), scene, result ("won", "lost", "running" or "error"), frames,
// game_seconds; for played runs also goal, delivered, bonus, ended_by ("LC", "OC" or
// "time limit") and arrivals (the unscaled second of each sand ball's arrival in the truck);
// data (the stored level to resume, preference "data") and coins ("CoinNuber") as
// the store holds them at the end; with --audio-out, audio_out (the WAV file, empty when it
// could not be written whole); on failure, error (a click on a control that is not there
// fails the run with result "error"); saved (every preference the run wrote is in the store's
// file) and, when not, save_error with the file and the reason. Returns the process exit code:
// 1 when the run could not start (an unknown level, a broken level, script or reference dig) or
// a --record solution could not be written, kExitFolderInUse (nothing played; error says which
// process has the folder) when another game process owns the save folder, else kExitNotSaved
// when progress was not saved, else 0.
inline constexpr int kExitNotSaved = 3;
inline constexpr int kExitFolderInUse = 4;
int RunHeadless(const GameOptions& options, nlohmann::ordered_json& summary);

}  // namespace kavro_app
