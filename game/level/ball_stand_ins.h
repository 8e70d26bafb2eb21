// Pictures of a level's balls for the screen under "tap to play". The balls themselves stay
// switched off until the tap, because switching a ball on is what counts it into the goal and
// starts its physics; the pictures are plain drawn objects (no body, no behaviour) placed where
// the balls rest, so the player sees the level as it will start. The tap's set-up destroys them
// with the rest of the level's objects.
#pragma once

#include "engine/core/game_object.h"

namespace Kavro::ball_stand_ins {

// A new root object that mirrors `group`'s transform, with a copy of each ball of the group that
// draws anything (its own mesh or sprite, such as a bag's sack, or one on a child it shows): the
// same mesh or sprite, materials, property block, tint and sort order at the same local position,
// rotation and scale. Null (and nothing made) when nothing in the group is drawn. Draws nothing
// from the random source, so runs and replays stay as they were.
engine::GameObject* Make(const engine::GameObject& group);

}  // namespace Kavro::ball_stand_ins
