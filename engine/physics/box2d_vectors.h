// Conversions between the engine's vectors and Box2D's, for the physics sources.
#pragma once

#include <box2d/box2d.h>

#include "engine/core/math.h"

namespace engine {

inline b2Vec2 B2(Vec2 v) {
  return b2Vec2(v.x, v.y);
}
inline Vec2 V2(b2Vec2 v) {
  return {v.x, v.y};
}

}  // namespace engine
