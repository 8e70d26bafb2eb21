// OutlinesOverlap decides which cells a cut reaches, so it must answer exactly: one wrong "no"
// leaves soil uncut, one wrong "yes" runs a cut for nothing. The cases that matter are the ones
// where bounds overlap but outlines may not: touching at a point, lying along an edge, one
// inside the other, and concave outlines that hook around each other.
#include "game/soil/soil_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/random.h"

namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;
namespace soil = Kavro::soil;

Path Box(ClipperLib::cInt x0, ClipperLib::cInt y0, ClipperLib::cInt x1, ClipperLib::cInt y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Every edge against every edge, with exact integer tests: the answer the fast version must give.
bool OverlapByEveryPair(const Path& a, const Path& b) {
  // The outlines here stay within a few thousand units, so 64 bits hold every product.
  const auto cross = [](const IntPoint& o, const IntPoint& p, const IntPoint& q) {
    const long long v = (p.X - o.X) * (q.Y - o.Y) - (p.Y - o.Y) * (q.X - o.X);
    return (v > 0) - (v < 0);
  };
  const auto on = [](const IntPoint& p, const IntPoint& q, const IntPoint& r) {
    return std::min(p.X, q.X) <= r.X && r.X <= std::max(p.X, q.X) && std::min(p.Y, q.Y) <= r.Y &&
           r.Y <= std::max(p.Y, q.Y);
  };
  for (size_t i = 0; i < a.size(); ++i) {
    const IntPoint &p = a[i], &q = a[(i + 1) % a.size()];
    for (size_t j = 0; j < b.size(); ++j) {
      const IntPoint &r = b[j], &s = b[(j + 1) % b.size()];
      const int d1 = cross(p, q, r), d2 = cross(p, q, s), d3 = cross(r, s, p), d4 = cross(r, s, q);
      if (d1 * d2 < 0 && d3 * d4 < 0) return true;
      if ((d1 == 0 && on(p, q, r)) || (d2 == 0 && on(p, q, s)) || (d3 == 0 && on(r, s, p)) ||
          (d4 == 0 && on(r, s, q)))
        return true;
    }
  }
  return ClipperLib::PointInPolygon(a.front(), b) != 0 ||
         ClipperLib::PointInPolygon(b.front(), a) != 0;
}

TEST(OutlinesOverlap, CasesWhereTheBoundsOverlap) {
  // An L of two arms, 0..300 wide, each arm 100 thick.
  const Path ell{{0, 0}, {300, 0}, {300, 100}, {100, 100}, {100, 300}, {0, 300}};
  const struct {
    const char* what;
    Path other;
    bool overlap;
  } cases[] = {
      {"in the crook of the L, apart", Box(150, 150, 250, 250), false},
      {"in the crook, touching the inner corner", Box(100, 100, 250, 250), true},
      {"in the crook, lying along the upper arm", Box(150, 100, 250, 250), true},
      {"wholly inside an arm", Box(20, 20, 80, 80), true},
      {"holding the whole L", Box(-10, -10, 310, 310), true},
      {"crossing an arm with no vertex inside", Box(-50, 150, 350, 160), true},
      {"beside the L, sharing one corner", Box(300, 100, 400, 200), true},
      {"beside the L, a unit away", Box(301, 0, 400, 100), false},
      {"a sliver across the crook's diagonal", Path{{110, 290}, {290, 110}, {290, 111}}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(soil::OutlinesOverlap(ell, c.other), c.overlap) << c.what;
    EXPECT_EQ(soil::OutlinesOverlap(c.other, ell), c.overlap) << c.what << ", swapped";
  }
}

TEST(OutlinesOverlap, AgreesWithEveryEdgePairOnRandomOutlines) {
  // Star-shaped outlines, many points, crossing or hooking into each other at random.
  engine::Random rng(3);
  const auto star = [&](ClipperLib::cInt cx, ClipperLib::cInt cy, int n) {
    Path p;
    for (int i = 0; i < n; ++i) {
      const double angle = 6.283185307179586 * i / n;
      const double r = rng.Range(40.0f, 400.0f);
      p.push_back({cx + static_cast<ClipperLib::cInt>(r * std::cos(angle)),
                   cy + static_cast<ClipperLib::cInt>(r * std::sin(angle))});
    }
    return p;
  };
  int overlapping = 0;
  for (int k = 0; k < 3000; ++k) {
    const Path a = star(0, 0, rng.Range(3, 60));
    const Path b = star(rng.Range(-700, 700), rng.Range(-700, 700), rng.Range(3, 40));
    const bool expected = OverlapByEveryPair(a, b);
    overlapping += expected;
    ASSERT_EQ(soil::OutlinesOverlap(a, b), expected) << "pair " << k;
    ASSERT_EQ(soil::OutlinesOverlap(b, a), expected) << "pair " << k << ", swapped";
  }
  EXPECT_GT(overlapping, 300) << "the pairs should be mixed, not all apart";
  EXPECT_LT(overlapping, 2700);
}

}  // namespace
