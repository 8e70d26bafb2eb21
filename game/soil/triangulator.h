// Triangulator: ear-clipping triangulation of one simple outline, for the front mesh of a soil
// cell (Poly builds it from the cell's outline in world units).
//
// Contract:
// - The outline may run either way round; the ring is walked counter-clockwise, and the returned
//   triangles are the found ears in reverse order with reversed winding (clockwise in a y-up
//   frame), which is the face the soil camera sees. A clockwise outline gives the same triangles
//   as its counter-clockwise reverse, with indices into the points as given.
// - A simple outline of n points gives n - 2 triangles (3(n - 2) indices).
// - Fewer than 3 points give no triangles. A degenerate ring (collinear or repeated points, a
//   self-touching outline) stops when the attempt counter runs out: 2 attempts per remaining
//   point without finding an ear. The triangles found until then are returned as found, without
//   the final reversal. The work is bounded by O(n^3) in every case.
// - `area` is the signed area (positive counter-clockwise), set by Triangulate().
//
// All arithmetic is single precision, as the ear and inside tests are defined on floats.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace Kavro {

class Triangulator {
 public:
  explicit Triangulator(std::vector<engine::Vec2> points);

  // Triangle indices into the points, three per triangle.
  std::vector<int> Triangulate();
  // Half the shoelace sum, starting with the pair (last point, first point); 0 when empty.
  float Area() const;

  std::vector<engine::Vec2> m_points;
  float area = 0;

 private:
  // Points tested at once by Snip.
  static constexpr int kLanes = 4;
  using Lanes = float __attribute__((vector_size(4 * kLanes)));
  using LaneInts = int __attribute__((vector_size(4 * kLanes)));

  // Whether the corner u, v, w of the ring's first n points is an ear: convex, and no other
  // point of the ring inside or on it. `xs` and `ys` hold the ring's coordinates and can be read
  // kLanes - 1 places past n.
  static bool Snip(int u, int v, int w, int n, const float* xs, const float* ys);
};

}  // namespace Kavro
