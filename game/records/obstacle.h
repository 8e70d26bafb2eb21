// Obstacle: one obstacle of a level as stored in a level record: where it stands, how large it is
// and what kind it is. Filled in the scene editor and written into level data, so the field names
// (including the underscored stored values) are data.
//
// `height` and `ballRadius` are derived: a stored value of 0 means "use the type's default", so a
// record keeps following its type until someone sets the value explicitly.
#pragma once

#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "game/records/enum_field.h"
#include "game/records/obstacle_type.h"

namespace Kavro {

class Obstacle {
 public:
  engine::Vec2 pos{20, 20};  // world units
  float length = 6.0f;       // width of a box, length of a board or wall
  float radius = 3.0f;       // radius of a hole or an arc
  ObstacleType type = ObstacleType::Wall;
  float rotation = 0;     // about the view axis, degrees
  float offset = 0;       // relative pivot position along the length, 0..1
  float _ballRadius = 0;  // 0: the type's default applies
  float _height = 0;      // 0: the derived height applies

  Obstacle() = default;

  // The editor's "duplicate" of an obstacle: starts from the defaults, then takes the source's
  // type, derived height (stored), length and rotation, and its position lowered by 8 so the
  // copy does not sit on the original. Radius, offset and ball radius keep their defaults.
  // A named function rather than the copy constructor: containers copy records freely, and a
  // copy made by a container must stay an exact copy.
  static Obstacle DuplicateOf(const Obstacle& other);

  // `_height` when set; otherwise `length`, except for a cut hole, which has no height.
  float height() const;
  void SetHeight(float h) { _height = h; }
  // `_ballRadius` when set; otherwise 2.1 for an iron ball, 2.5 for a bomb, 0 for the rest.
  float ballRadius() const;
  void SetBallRadius(float r) { _ballRadius = r; }

  void Fields(engine::FieldIO& io) {
    io("pos", pos, engine::kWorldSpan)("length", length, engine::kWorldLength);
    io("radius", radius, engine::kWorldLength);
    EnumField(io, "type", type, kObstacleTypeCount);
    io("rotation", rotation, engine::Range{-360000.0f, 360000.0f});
    io("offset", offset, engine::kWorldSpan)("_ballRadius", _ballRadius,
                                             engine::Range{0.0f, 100.0f});
    io("_height", _height, engine::kWorldLength);
  }

  bool operator==(const Obstacle&) const = default;
};

}  // namespace Kavro
