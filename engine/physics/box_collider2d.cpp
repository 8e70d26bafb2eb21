/*
 * Turns the size and offset into four corners in the body's space and passes them to the base
 * class as one polygon; SetSize repeats this through Rebuild when the collider is active.
 */
#include "engine/physics/box_collider2d.h"

#include <cmath>

#include "engine/physics/physics_geometry.h"

namespace engine {

void BoxCollider2D::Fields(FieldIO& io) {
  Collider2D::Fields(io);
  io("size", size_, kWorldLength);
}

void BoxCollider2D::SetSize(Vec2 s) {
  size_ = s;
  Rebuild();
}

void BoxCollider2D::BuildShapes(const ShapeFrame& frame) {
  // The sign of the size is dropped: [-2, 1] gives half extents 1 and 0.5, just as [2, 1] does.
  Vec2 h{std::fabs(size_.x) * 0.5f, std::fabs(size_.y) * 0.5f};
  const Vec2 o = offset();
  physics_geometry::ConvexPiece piece;
  piece.count = 4;
  piece.v[0] = frame.Point(o + Vec2{-h.x, -h.y});
  piece.v[1] = frame.Point(o + Vec2{h.x, -h.y});
  piece.v[2] = frame.Point(o + Vec2{h.x, h.y});
  piece.v[3] = frame.Point(o + Vec2{-h.x, h.y});
  // A mirrored object turns the corners clockwise.
  if (physics_geometry::SignedArea(piece.v, 4) < 0) std::swap(piece.v[1], piece.v[3]);
  b2PolygonShape shape;
  if (!physics_geometry::MakePolygonShape(piece, shape)) {
    Refuse("size",
           "the box must be finite and wider and taller than " + std::to_string(b2_linearSlop));
    return;
  }
  Add(shape);
}

}  // namespace engine
