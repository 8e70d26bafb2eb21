/*
 * Cleans a list of object-local points and adds one two-sided Box2D edge for each neighbouring
 * pair; replacing the points calls for a rebuild.
 */
#include "engine/physics/edge_collider2d.h"

#include "engine/physics/physics_geometry.h"

namespace engine {

void EdgeCollider2D::Fields(FieldIO& io) {
  Collider2D::Fields(io);
  io("points", points_, kWorldSpan);
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  Rebuild();
}

void EdgeCollider2D::BuildShapes(const ShapeFrame& frame) {
  raw_.clear();
  for (Vec2 p : points_) raw_.push_back(frame.Point(offset() + p));
  std::string why;
  if (!physics_geometry::CleanOpenLine(raw_, clean_, &why)) {
    // Close points are welded before they are counted, so two points on the same spot end up here
    // and no edge is added.
    Refuse("points", why);
    return;
  }
  // Separate two-sided edges: a chain's edges would collide from one side only.
  for (size_t i = 0; i + 1 < clean_.size(); ++i) {
    b2EdgeShape edge;
    edge.SetTwoSided(clean_[i], clean_[i + 1]);
    Add(edge);
  }
}

}  // namespace engine
