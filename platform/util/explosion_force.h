// AddExplosionForce: the blast push of bombs and balls on 2D bodies (see
// engine/physics/explosion_push.h for the formula). Only bodies closer than 1 to the centre are
// pushed; `explosionRadius` is accepted for the callers' sake and has no effect.
#pragma once

#include "engine/core/math.h"
#include "engine/physics/rigidbody2d.h"

namespace pqutil {

void AddExplosionForce(engine::Rigidbody2D& body, float explosionForce,
                       engine::Vec2 explosionPosition, float explosionRadius,
                       float upwardsModifier = 0,
                       engine::ForceMode2D mode = engine::ForceMode2D::Force);

}  // namespace pqutil
