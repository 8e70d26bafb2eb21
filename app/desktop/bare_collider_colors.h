// The colours of level pieces that have no picture of their own yet, drawn from their colliders:
// sand balls in the sand colour of the run, plain balls pale, obstacles by their tag.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace kavro_app {

engine::Color BareColliderColor(const engine::GameObject& object);

}  // namespace kavro_app
