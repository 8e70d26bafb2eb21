// SolutionPlayback: one entry of a recorded physics step, the pose of one ball or obstacle or an
// event that happened to it; SolutionPlaybackFrame: the entries of one step. Stored in solution
// text, so the field names and units never change: positions in hundredths of a world unit,
// angles in hundredths of a degree.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "game/records/playback_action.h"
#include "game/records/playback_item.h"

namespace Kavro {

struct SolutionPlayback {
  PlaybackItem item = PlaybackItem::ball;
  int i = 0;  // index of the ball or obstacle in the level
  int x = 0;
  int y = 0;
  int angle = 0;
  PlaybackAction action = PlaybackAction::Default;

  SolutionPlayback() = default;
  // Position and angle times 100 as floats, truncated toward zero, as DragPos does.
  SolutionPlayback(PlaybackItem item_in, int itemIndex, engine::Vec2 pos, float angle_in,
                   PlaybackAction action_in)
      : item(item_in),
        i(itemIndex),
        x(static_cast<int>(pos.x * 100.0f)),
        y(static_cast<int>(pos.y * 100.0f)),
        angle(static_cast<int>(angle_in * 100.0f)),
        action(action_in) {}

  engine::Vec2 ToVector2() const {
    return {static_cast<float>(x) * 0.01f, static_cast<float>(y) * 0.01f};
  }
  engine::Vec3 ToVector3(float z) const {
    return {static_cast<float>(x) * 0.01f, static_cast<float>(y) * 0.01f, z};
  }
  // Rotation about the view axis only: (0, 0, degrees).
  engine::Vec3 ToEulerAngle() const { return {0, 0, static_cast<float>(angle) * 0.01f}; }

  bool operator==(const SolutionPlayback&) const = default;
};

struct SolutionPlaybackFrame {
  std::vector<SolutionPlayback> pList;

  bool operator==(const SolutionPlaybackFrame&) const = default;
};

}  // namespace Kavro
