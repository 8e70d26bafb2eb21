// Autoplay: plays a level the way its reference dig says. The reference dig of scene <Name> is
// the solution text in assets/solutions/<Name>.json; each section's dig becomes a finger drag in
// world coordinates, one drag point per frame, and the physics steps recorded before a dig
// (playbackFrames, empty ones included) become a wait of that many steps before it starts.
#pragma once

#include <filesystem>
#include <string>

#include "app/play_script.h"
#include "game/solution/solution.h"

namespace engine {
class Resources;
}

namespace kavro_app {

// The frame on which autoplay taps play, and the first frame a dig may start on.
inline constexpr int kAutoplayPlayFrame = 1;
inline constexpr int kAutoplayFirstDigFrame = 2;

// Where the reference dig of scene `scene` lives, relative to the asset folder.
std::string ReferenceDigName(const std::string& scene);

// Reads the reference dig of `scene`; throws engine::LoadError naming the file and field.
Kavro::Solution LoadReferenceDig(const engine::Resources& resources, const std::string& scene);

// The input script that taps play and then traces every dig of `solution`.
PlayScript ScriptFromSolution(const Kavro::Solution& solution, float frame_time);

}  // namespace kavro_app
