// PolygonCollider2D: one or more closed outlines ("paths", or "points" for path 0), in the
// object's local units, moved by "offset" and scaled with the object.
//
// On a static body (no Rigidbody2D) a solid outline becomes a chain loop: hollow, any shape,
// solid side facing out, and cheap to rebuild (soil cells are re-cut while the player digs).
// On a dynamic or kinematic body, and for triggers, each outline is split into convex polygons
// of at most 8 vertices. See physics_geometry.h for how outlines are cleaned first.
#pragma once

#include <vector>

#include "engine/physics/collider2d.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
  KAVRO_COMPONENT(PolygonCollider2D)
 public:
  void Fields(FieldIO& io) override;

  int pathCount() const { return static_cast<int>(paths_.size()); }
  const std::vector<Vec2>& GetPath(int index) const;
  // Replaces path `index` (growing the list when needed) and rebuilds the shapes.
  void SetPath(int index, std::vector<Vec2> points);
  void SetPathCount(int count);
  // Replaces every path at once with one rebuild (a re-cut soil cell's outlines).
  void SetPaths(const std::vector<std::vector<Vec2>>& paths);
  const std::vector<Vec2>& points() const { return GetPath(0); }
  void SetPoints(std::vector<Vec2> points) { SetPath(0, std::move(points)); }

  bool EnclosesPoint(b2Vec2 body_point) const override;
  bool HasLoops() const override { return loop_count_ > 0; }
  // The cleaned outlines that became chain loops, in body space.
  const std::vector<std::vector<b2Vec2>>& loops() const { return loops_; }

 protected:
  void BuildShapes(const ShapeFrame& frame) override;

 private:
  std::vector<std::vector<Vec2>> paths_;
  // Scratch kept between rebuilds so re-cutting allocates nothing once grown.
  std::vector<b2Vec2> raw_;
  std::vector<std::vector<b2Vec2>> loops_;
  size_t loop_count_ = 0;
  b2AABB loop_bounds_{};
};

}  // namespace engine
