// SolutionSection: one stretch of a recorded solution: the physics steps recorded before the
// dig, then the dig itself as the finger's path.
#pragma once

#include <vector>

#include "game/solution/drag_pos.h"
#include "game/solution/solution_playback.h"

namespace Kavro {

struct SolutionSection {
  std::vector<SolutionPlaybackFrame> playbackFrames;
  std::vector<DragPos> dragList;

  bool operator==(const SolutionSection&) const = default;
};

}  // namespace Kavro
