// LevelRange: the shipped levels, scenes 1 .. the last one of the build list (assets/project.json).
// Scene 0 is the start-up scene and no level. Whatever moves between levels (the HUD's next
// control and arrows, the level grid) asks here, so the count is never a constant.
#pragma once

#include <algorithm>

#include "engine/core/engine.h"

namespace Kavro {

struct LevelRange {
  static int Count() {
    return std::max(0, static_cast<int>(engine::Engine::Get().buildList().size()) - 1);
  }
  static bool Contains(int level) { return level >= 1 && level <= Count(); }
  static bool IsLast(int level) { return level == Count(); }
};

}  // namespace Kavro
