// PlaybackAction: what a recorded solution entry replays. Stored in solution text, so the values
// never change.
#pragma once

namespace Kavro {

enum class PlaybackAction : int {
  Default = 0,      // a pose update
  Explode = 1,      // a bomb went off
  EnterBasket = 2,  // a ball came to rest in a basket
  Bump = 3,         // a bumper fired
};
inline constexpr int kPlaybackActionCount = 4;

}  // namespace Kavro
