// PolygonCollider2D: one or more closed outlines ("paths", or "points" for path 0), in the
// object's local units, moved by "offset" and scaled with the object.
//
// On a static body (no Rigidbody2D) a solid outline becomes a chain loop: hollow, any shape,
// solid side facing out, and cheap to rebuild (soil cells are re-cut while the player digs).
// An outline of more than kStretchEdges edges is laid as open chains ("stretches") instead,
// each with the outline's neighbouring vertices as its ghost vertices, so every edge collides
// exactly as in the loop. Stretches end at vertices picked by their coordinates alone, so a
// re-cut outline (SetPaths) is cut at the same vertices wherever its unchanged parts now sit in
// the point list, and each stretch whose vertices and ghosts are unchanged keeps its fixture:
// Box2D only sees the edges that changed.
// On a dynamic or kinematic body, and for triggers, each outline is split into convex polygons
// of at most 8 vertices. See physics_geometry.h for how outlines are cleaned first.
#pragma once

#include <cstdint>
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
  // Replaces every path at once, keeping the stretches that did not change (see above).
  void SetPaths(const std::vector<std::vector<Vec2>>& paths);
  const std::vector<Vec2>& points() const { return GetPath(0); }
  void SetPoints(std::vector<Vec2> points) { SetPath(0, std::move(points)); }

  bool EnclosesPoint(b2Vec2 body_point) const override;
  bool HasLoops() const override { return loop_count_ > 0; }
  // The cleaned outlines that became chain loops, in body space; loopCount() of them are in use.
  const std::vector<std::vector<b2Vec2>>& loops() const { return loops_; }
  size_t loopCount() const { return loop_count_; }

  // Outlines of at most this many edges are one chain loop; longer ones are laid in stretches.
  static constexpr int kStretchEdges = 16;

 protected:
  void BuildShapes(const ShapeFrame& frame) override;
  void ReshapeShapes(const ShapeFrame& frame, std::vector<b2Fixture*>& previous) override;

 private:
  // One open chain of a long outline: `key` is its ghost vertex before, its vertices, and its
  // ghost vertex after, in body space.
  struct Stretch {
    b2Fixture* fixture = nullptr;
    uint64_t hash = 0;
    std::vector<b2Vec2> key;
  };
  // Builds the shapes; with `previous`, reuses its fixtures whose stretches are unchanged.
  void Lay(const ShapeFrame& frame, std::vector<b2Fixture*>* previous);
  // The stretches of cleaned loop `loop`, appended to next_ (fixtures still null).
  void CutIntoStretches(const std::vector<b2Vec2>& loop);

  std::vector<std::vector<Vec2>> paths_;
  // Scratch kept between rebuilds so re-cutting allocates nothing once grown.
  std::vector<b2Vec2> raw_;
  std::vector<std::vector<b2Vec2>> loops_;
  size_t loop_count_ = 0;
  b2AABB loop_bounds_{};
  // The stretches of the current shapes, and the ones being laid.
  std::vector<Stretch> stretches_;
  std::vector<Stretch> next_;
  // Lay's scratch: each cleaned outline's path, its loop, and its stretches in next_.
  struct PathLoop {
    size_t path = 0;
    size_t loop = 0;
    size_t first_stretch = 0;
    size_t end_stretch = 0;
  };
  std::vector<PathLoop> path_loops_;
  std::vector<size_t> stretch_ends_;
};

}  // namespace engine
