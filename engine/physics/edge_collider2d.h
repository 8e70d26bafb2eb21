// EdgeCollider2D: an open line through "points" (object-local units, moved by "offset"), solid
// from both sides. Consecutive points closer than b2_linearSlop are welded.
#pragma once

#include <vector>

#include "engine/physics/collider2d.h"

namespace engine {

class EdgeCollider2D : public Collider2D {
  KAVRO_COMPONENT(EdgeCollider2D)
 public:
  void Fields(FieldIO& io) override;
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);

 protected:
  void BuildShapes(const ShapeFrame& frame) override;

 private:
  std::vector<Vec2> points_;
  std::vector<b2Vec2> raw_, clean_;
};

}  // namespace engine
