/*
 * Works out a push that fades with distance and applies it to a live body as a force.
 */
#include "engine/physics/explosion_push.h"

#include <cmath>

namespace engine {

Vec2 ExplosionPush(Vec2 body_position, float force, Vec2 centre, float upwards_modifier) {
  if (!body_position.finite() || !centre.finite() || !std::isfinite(force) ||
      !std::isfinite(upwards_modifier))
    return {};
  Vec2 dir = body_position - centre;
  const float dist = dir.length();
  if (upwards_modifier == 0) {
    if (dist <= 0) return {};
    dir = dir / dist;
  } else {
    dir.y += upwards_modifier;
    dir = dir.normalized();  // zero when the modifier cancels the offset exactly
  }
  // The fade uses the distance taken before any upward shift: force 10 at distance 0.25 gives a
  // push of 7.5, and from distance 1 outwards the clamp gives zero.
  return dir * (force * Clamp01(1 - dist));
}

void ApplyExplosionPush(Rigidbody2D& body, float force, Vec2 centre, float upwards_modifier,
                        ForceMode2D mode) {
  if (!body.alive() || !body.body()) return;
  Vec2 push = ExplosionPush(body.position(), force, centre, upwards_modifier);
  if (push == Vec2{}) return;
  body.AddForce(push, mode);
}

}  // namespace engine
