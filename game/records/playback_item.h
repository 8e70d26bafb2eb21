// PlaybackItem: which list of the level a recorded solution entry refers to, the balls or the
// obstacles. Stored in solution text, so the values never change.
#pragma once

namespace Kavro {

enum class PlaybackItem : int {
  ball = 0,
  obstacle = 1,
};
inline constexpr int kPlaybackItemCount = 2;

}  // namespace Kavro
