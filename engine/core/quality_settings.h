// QualitySettings: the render quality and frame-rate values the game selects at run time. They
// are plain values held for the process; the renderer of the desktop front end reads them, the
// application manager sets the start-up level and the frame-rate tuner moves between levels 0 and
// 1. Main thread only.
//
// The project's quality table (index -> name); level 0 is the richest:
//   0 "High"   1 "Low"   2 "Medium"   3 "Standard" (the start-up level)
#pragma once

#include <array>
#include <string_view>

namespace engine {

struct QualitySettings {
  static constexpr std::array<std::string_view, 4> kLevelNames = {"High", "Low", "Medium",
                                                                  "Standard"};
  static constexpr int LevelCount() { return static_cast<int>(kLevelNames.size()); }

  int level = 0;
  // Whether the last level change asked for expensive changes (anti-aliasing, buffers) at once.
  bool applied_expensive_changes = false;
  // Frames per second the loop aims at; -1 lets the platform decide.
  int target_frame_rate = -1;

  // The one set of values of the process. Tests reset it with `Current() = {}`.
  static QualitySettings& Current() {
    // Mutable static: one quality setting per process, as the device has one screen.
    static QualitySettings settings;
    return settings;
  }

  // Selects a level of the table; false (nothing changes) for an index outside it.
  bool SetLevel(int index, bool apply_expensive_changes = true) {
    if (index < 0 || index >= LevelCount()) return false;
    level = index;
    applied_expensive_changes = apply_expensive_changes;
    return true;
  }

  std::string_view levelName() const { return LevelName(level); }
  static std::string_view LevelName(int index) {
    return index >= 0 && index < LevelCount() ? kLevelNames[static_cast<size_t>(index)]
                                              : std::string_view{};
  }
};

}  // namespace engine
