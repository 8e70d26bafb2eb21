// LevelRange: the shipped sand-ball levels, scenes 1 .. n of the build list (assets/project.json):
// the scenes named "Level..." that follow the start-up scene 0. The scenes listed after them (the
// puzzle's play scene) are no levels of this range. Whatever moves between levels (the HUD's next
// control and arrows, the level grid) asks here, so the count is never a constant.
#pragma once

#include <algorithm>
#include <string_view>

#include "engine/core/engine.h"

namespace Kavro {

struct LevelRange {
  static int Count() {
    const auto& scenes = engine::Engine::Get().buildList();
    int n = 0;
    while (static_cast<size_t>(n) + 1 < scenes.size() &&
           std::string_view(scenes[static_cast<size_t>(n) + 1]).starts_with("Level"))
      ++n;
    return n;
  }
  static bool Contains(int level) { return level >= 1 && level <= Count(); }
  static bool IsLast(int level) { return level == Count(); }
};

}  // namespace Kavro
