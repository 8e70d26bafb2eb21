#include "game/records/obstacle.h"

namespace Kavro {

Obstacle Obstacle::DuplicateOf(const Obstacle& other) {
  Obstacle copy;
  copy.pos = {other.pos.x, other.pos.y - 8};
  copy.type = other.type;
  // The source's derived height becomes an explicit one, so the copy keeps the size it showed.
  copy._height = other.height();
  copy.length = other.length;
  copy.rotation = other.rotation;
  return copy;
}

float Obstacle::height() const {
  if (_height != 0) return _height;
  return type == ObstacleType::CutHole ? 0.0f : length;
}

float Obstacle::ballRadius() const {
  if (_ballRadius != 0) return _ballRadius;
  switch (type) {
    case ObstacleType::IronBall:
      return 2.1f;
    case ObstacleType::Bomb:
      return 2.5f;
    default:
      return 0.0f;
  }
}

}  // namespace Kavro
