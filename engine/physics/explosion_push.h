// The push a blast gives one body, as the level objects' explosion helper defines it:
//
//   d = body position - centre; dist = |d|
//   dir = d / dist                              when upwardsModifier is 0
//   dir = normalise(d + (0, upwardsModifier))   otherwise
//   push = dir * force * clamp01(1 - dist)
//
// So only bodies closer than 1 to the centre are pushed (the blast radius plays no part), and a
// body at the centre goes straight up at full force when upwardsModifier is positive. A body at
// the very centre with no upward modifier has no direction to go: it gets no push (rather than
// the NaN force the formula would give, which would corrupt the body).
#pragma once

#include "engine/core/math.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

Vec2 ExplosionPush(Vec2 body_position, float force, Vec2 centre, float upwards_modifier);

// Applies ExplosionPush to the body at its position; nothing for a body without a live body.
void ApplyExplosionPush(Rigidbody2D& body, float force, Vec2 centre, float upwards_modifier,
                        ForceMode2D mode);

}  // namespace engine
