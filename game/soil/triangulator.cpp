#include "game/soil/triangulator.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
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
  // The ring's coordinates in ring order, padded to whole blocks of lanes for the inside test.
  const size_t padded = static_cast<size_t>(n) + kLanes;
  std::vector<float> xs(padded, 0.0f), ys(padded, 0.0f);
  for (int k = 0; k < n; ++k) {
    const engine::Vec2 p = m_points[static_cast<size_t>(V[static_cast<size_t>(k)])];
    xs[static_cast<size_t>(k)] = p.x;
    ys[static_cast<size_t>(k)] = p.y;
  }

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

    if (Snip(u, v, w, nv, xs.data(), ys.data())) {
      indices.push_back(V[static_cast<size_t>(u)]);
      indices.push_back(V[static_cast<size_t>(v)]);
      indices.push_back(V[static_cast<size_t>(w)]);
      V.erase(V.begin() + v);
      // Shifted within the padded length, so a block read never runs past the end.
      std::copy(xs.begin() + v + 1, xs.begin() + nv, xs.begin() + v);
      std::copy(ys.begin() + v + 1, ys.begin() + nv, ys.begin() + v);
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

bool Triangulator::Snip(int u, int v, int w, int n, const float* xs, const float* ys) {
  const engine::Vec2 A{xs[u], ys[u]};
  const engine::Vec2 B{xs[v], ys[v]};
  const engine::Vec2 C{xs[w], ys[w]};
  // Reflex or flat corner: anything below the smallest positive float, subnormals included.
  if (std::numeric_limits<float>::denorm_min() >
      (((B.x - A.x) * (C.y - A.y)) - ((B.y - A.y) * (C.x - A.x)))) {
    return false;
  }
  // kLanes points at a time, each in single precision as if alone. Points on an edge count as
  // inside, so an ear never swallows a touching vertex.
  const float cbx = C.x - B.x, cby = C.y - B.y;
  const float bax = B.x - A.x, bay = B.y - A.y;
  const float acx = A.x - C.x, acy = A.y - C.y;
  for (int p = 0; p < n; p += kLanes) {
    Lanes px, py;
    std::memcpy(&px, xs + p, sizeof px);
    std::memcpy(&py, ys + p, sizeof py);
    const Lanes aCrossBP = cbx * (py - B.y) - cby * (px - B.x);
    const Lanes cCrossAP = bax * (py - A.y) - bay * (px - A.x);
    const Lanes bCrossCP = acx * (py - C.y) - acy * (px - C.x);
    const LaneInts inside = (aCrossBP >= 0.0f) & (bCrossCP >= 0.0f) & (cCrossAP >= 0.0f);
    static_assert(sizeof(LaneInts) == 2 * sizeof(uint64_t));
    uint64_t halves[2];
    std::memcpy(halves, &inside, sizeof halves);
    if ((halves[0] | halves[1]) == 0) continue;
    // Some lane is inside or on the triangle; the corners themselves always are, and lanes past
    // the ring's end hold anything.
    for (int k = 0; k < kLanes; ++k) {
      const int q = p + k;
      if (inside[k] != 0 && q < n && q != u && q != v && q != w) return false;
    }
  }
  return true;
}

}  // namespace Kavro
