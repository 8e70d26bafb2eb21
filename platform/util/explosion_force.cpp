/*
 * Forwards a push to engine::ApplyExplosionPush, which does the work; the other arguments pass
 * through unchanged, while the radius is dropped here.
 */
#include "platform/util/explosion_force.h"

#include "engine/physics/explosion_push.h"

namespace pqutil {

void AddExplosionForce(engine::Rigidbody2D& body, float explosionForce,
                       engine::Vec2 explosionPosition, float /*explosionRadius*/,
                       float upwardsModifier, engine::ForceMode2D mode) {
  engine::ApplyExplosionPush(body, explosionForce, explosionPosition, upwardsModifier, mode);
}

}  // namespace pqutil
