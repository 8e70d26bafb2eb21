// Autoplay: plays a level the way its reference dig says. The reference dig of scene <Name> is
// the solution text in assets/solutions/<Name>.json; each section's dig becomes a finger drag in
// world coordinates, one drag point per frame, and the physics steps recorded before a dig
// (playbackFrames, empty ones included) become a wait of that many steps before it starts.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/game_options.h"
#include "app/play_script.h"
#include "game/solution/solution.h"

namespace engine {
class Engine;
class Resources;
}  // namespace engine

namespace kavro_app {

// The frame on which autoplay taps play, and the first frame a dig may start on. The level is
// whole on screen from its second frame (frame 1), where play used to be tapped; it now comes six
// frames later, a whole number of physics steps (0.1 s), so the reference digs still meet the
// physics steps in the phase they were made against.
inline constexpr int kAutoplayPlayFrame = 7;
inline constexpr int kAutoplayFirstDigFrame = 8;

// Where the reference dig of scene `scene` lives, relative to the asset folder.
std::string ReferenceDigName(const std::string& scene);

// Reads the reference dig of `scene`; throws engine::LoadError naming the file and field.
Kavro::Solution LoadReferenceDig(const engine::Resources& resources, const std::string& scene);

// The input script that taps play and then traces every dig of `solution`.
PlayScript ScriptFromSolution(const Kavro::Solution& solution, float frame_time);

// The input a run plays on the loaded level: the --script file, the level's reference dig for
// --autoplay, or both, the script's events joining the dig's (the script then taps play itself,
// as a player does); nothing without either. Throws with the file and field of a bad file.
std::optional<PlayScript> BuildRunScript(const GameOptions& options, engine::Engine& eng);

// What a script's "play" event does: taps the play overlay of the level's HUD, as the player's
// first tap does; a level that has already started play is left alone.
void TapPlayOverlay();

}  // namespace kavro_app
