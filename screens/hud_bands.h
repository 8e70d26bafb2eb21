// HudBands: how much of the screen's height the play HUD keeps for itself, in screen pixels, so a
// level can be framed clear of it.
//   top     from the screen's top down to the lowest of the top bar's controls (the goal bar
//           among them, counted while it waits for the goal to be fixed, so it appears without
//           moving the level) and the hint button;
//   bottom  from the screen's bottom up to the top of the reward pills in its corners (the
//           "Strip" of the daily-reward canvas).
// Measured from the last layout, so they follow the screen's shape and the canvas's scaling; 0
// before the HUD was first laid out.
#pragma once

#include "engine/core/game_object.h"

namespace Kavro {

class PlayHud;

struct HudBands {
  float top = 0, bottom = 0;

  static HudBands Measure(const PlayHud& hud, int screenHeight);
  // The level's play HUD; none gives zero bands.
  static HudBands InScene();
};

}  // namespace Kavro
