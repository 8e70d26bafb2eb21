/*
 * Scales the radius and centre, checks both, and hands one circle to the base class; SetRadius
 * repeats this through Rebuild.
 */
#include "engine/physics/circle_collider2d.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_geometry.h"

namespace engine {

void CircleCollider2D::Fields(FieldIO& io) {
  Collider2D::Fields(io);
  io("radius", radius_, kWorldLength);
}

void CircleCollider2D::SetRadius(float r) {
  radius_ = r;
  Rebuild();
}

void CircleCollider2D::BuildShapes(const ShapeFrame& frame) {
  // A circle cannot stretch into an ellipse, so the larger scale wins and its sign is dropped:
  // radius 0.5 under scale (2, -3) gives 1.5.
  float r = radius_ * std::max(std::fabs(frame.scale.x), std::fabs(frame.scale.y));
  b2Vec2 c = frame.Point(offset());
  if (!std::isfinite(r) || r < b2_linearSlop || r > physics_geometry::kMaxCoordinate ||
      !c.IsValid() || std::fabs(c.x) > physics_geometry::kMaxCoordinate ||
      std::fabs(c.y) > physics_geometry::kMaxCoordinate) {
    Refuse("radius", "the circle needs a finite radius of at least " +
                         std::to_string(b2_linearSlop) + " at a finite place");
    return;
  }
  b2CircleShape shape;
  shape.m_p = c;
  shape.m_radius = r;
  Add(shape);
}

}  // namespace engine
