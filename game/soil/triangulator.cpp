#include "game/soil/triangulator.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace Kavro {

Triangulator::Triangulator(std::vector<engine::Vec2> points) : m_points(std::move(points)) {}

std::vector<int> Triangulator::Triangulate() {
  std::vector<int> indices;
  const int n = static_cast<int>(m_points.size());
  if (n < 3) return indices;
  indices.reserve(static_cast<size_t>(3 * (n - 2)));

  // Walk the ring counter-clockwise whichever way the outline runs.
  area = Area();
  std::vector<int> V(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) V[static_cast<size_t>(k)] = area > 0 ? k : (n - 1) - k;
  // The ring's points in ring order, so the inside tests read them one after another.
  std::vector<engine::Vec2> ring(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k)
    ring[static_cast<size_t>(k)] = m_points[static_cast<size_t>(V[static_cast<size_t>(k)])];

  int nv = n;
  int count = 2 * nv;
  for (int v = nv - 1; nv > 2;) {
    // Two full turns without an ear: the ring is degenerate, keep what was found.
    if ((count--) <= 0) return indices;

    int u = v;
    if (nv <= u) u = 0;
    v = u + 1;
    if (nv <= v) v = 0;
    int w = v + 1;
    if (nv <= w) w = 0;

    if (Snip(u, v, w, nv, ring)) {
      indices.push_back(V[static_cast<size_t>(u)]);
      indices.push_back(V[static_cast<size_t>(v)]);
      indices.push_back(V[static_cast<size_t>(w)]);
      V.erase(V.begin() + v);
      ring.erase(ring.begin() + v);
      --nv;
      count = 2 * nv;
    }
  }

  std::reverse(indices.begin(), indices.end());
  return indices;
}

float Triangulator::Area() const {
  const int n = static_cast<int>(m_points.size());
  float a = 0.0f;
  for (int p = n - 1, q = 0; q < n; p = q++) {
    const engine::Vec2 pv = m_points[static_cast<size_t>(p)];
    const engine::Vec2 qv = m_points[static_cast<size_t>(q)];
    a += pv.x * qv.y - qv.x * pv.y;
  }
  return a * 0.5f;
}

bool Triangulator::Snip(int u, int v, int w, int n, const std::vector<engine::Vec2>& ring) {
  const engine::Vec2 A = ring[static_cast<size_t>(u)];
  const engine::Vec2 B = ring[static_cast<size_t>(v)];
  const engine::Vec2 C = ring[static_cast<size_t>(w)];
  // Reflex or flat corner: anything below the smallest positive float, subnormals included.
  if (std::numeric_limits<float>::denorm_min() >
      (((B.x - A.x) * (C.y - A.y)) - ((B.y - A.y) * (C.x - A.x)))) {
    return false;
  }
  const engine::Vec2* pts = ring.data();
  for (int p = 0; p < n; ++p) {
    if (p == u || p == v || p == w) continue;
    if (InsideTriangle(A, B, C, pts[p])) return false;
  }
  return true;
}

bool Triangulator::InsideTriangle(engine::Vec2 A, engine::Vec2 B, engine::Vec2 C, engine::Vec2 P) {
  // Points on an edge count as inside, so an ear never swallows a touching vertex.
  const float aCrossBP = (C.x - B.x) * (P.y - B.y) - (C.y - B.y) * (P.x - B.x);
  const float cCrossAP = (B.x - A.x) * (P.y - A.y) - (B.y - A.y) * (P.x - A.x);
  const float bCrossCP = (A.x - C.x) * (P.y - C.y) - (A.y - C.y) * (P.x - C.x);
  return aCrossBP >= 0.0f && bCrossCP >= 0.0f && cCrossAP >= 0.0f;
}

}  // namespace Kavro
