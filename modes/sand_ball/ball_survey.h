// BallSurvey: what the level's sand balls can still do for the truck, so the truck can tell a
// level that waits for the player's next dig from one that nothing can finish any more.
//
// A sand or plain ball (tags "SANDBALL", "NORMALBALL": a plain one can still be turned) or an
// unburst ball bag with a falling body still counts when it
// moves, or when it rests above the truck's catch area against soil, which a dig can open under
// it, or on a closed gate, which opens by itself. A ball resting below the catch area, or on pieces
// no dig removes, cannot reach the truck by itself. Balls of any kind that fell far below the level
// are removed: nothing brings them back, and a ball falling for ever would keep the camera and the
// survey busy.
//
// It also counts the balls left: every sand or plain ball still in the world and not yet caught,
// and the balls still inside unburst bags. However the level goes on, no more balls than that can
// reach the truck.
#pragma once

#include <cstdint>
#include <unordered_set>

#include "engine/core/game_object.h"

namespace Kavro {

struct BallSurvey {
  // Slower than this, a ball counts as resting (units per second).
  static constexpr float kRestingSpeed = 0.25f;
  // How far around a resting ball soil (or a gate holding it) is looked for.
  static constexpr float kSupportReach = 1.0f;

  int moving = 0;         // balls and falling bags in motion
  int waitingOnSoil = 0;  // resting above the catch area against soil
  int removed = 0;        // balls taken out of the world by this survey
  int left = 0;           // balls that could still be caught, at most

  // A ball is still on its way, or a dig can set one going.
  bool canStillReach() const { return moving > 0 || waitingOnSoil > 0; }

  // Surveys the active scene. `catchTop` is the top of the truck's catch area; balls below
  // `floor` are destroyed (counted in `removed`, never in the other counts). The balls in
  // `caught` (object ids) were caught already and are not left.
  static BallSurvey Take(float catchTop, float floor, const std::unordered_set<uint64_t>& caught);
};

}  // namespace Kavro
