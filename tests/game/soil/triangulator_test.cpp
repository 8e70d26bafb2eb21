#include "game/soil/triangulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/random.h"

namespace {

using engine::Vec2;
using Points = std::vector<Vec2>;
using Tri = std::array<Vec2, 3>;

float Cross(Vec2 a, Vec2 b, Vec2 c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

std::vector<Tri> TrianglesOf(const Points& pts, const std::vector<int>& idx) {
  std::vector<Tri> out;
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    out.push_back({pts[idx[i]], pts[idx[i + 1]], pts[idx[i + 2]]});
  }
  return out;
}

Points Reversed(Points p) {
  std::reverse(p.begin(), p.end());
  return p;
}

// A star-shaped outline with `n` points at seeded random radii: concave almost everywhere.
Points RandomStar(int n, uint32_t seed) {
  engine::Random rng(seed);
  Points pts;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * 3.14159265358979 * i / n;
    const float r = rng.Range(1.0f, 5.0f);
    pts.push_back(
        {static_cast<float>(10 + r * std::cos(a)), static_cast<float>(20 + r * std::sin(a))});
  }
  return pts;
}

struct Outline {
  std::string name;
  Points ccw;
};

std::vector<Outline> SimpleOutlines() {
  return {
      {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
      {"cell", {{4, 4}, {8, 4}, {8, 8}, {4, 8}}},
      {"L", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}},
      {"comb",
       {{0, 0},
        {5, 0},
        {5, 3},
        {4, 3},
        {4, 1},
        {3, 1},
        {3, 3},
        {2, 3},
        {2, 1},
        {1, 1},
        {1, 3},
        {0, 3}}},
      {"star24", RandomStar(24, 7)},
      {"star64", RandomStar(64, 11)},
  };
}

TEST(Triangulator, SquareGivesTheReversedEarList) {
  // Ears are found as (3, 0, 1) then (1, 2, 3); the list comes back reversed as a whole.
  Kavro::Triangulator t({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  EXPECT_EQ(t.Triangulate(), (std::vector<int>{3, 2, 1, 1, 0, 3}));
  EXPECT_FLOAT_EQ(t.area, 1.0f);
}

TEST(Triangulator, SimpleOutlinesAreFullyCoveredByClockwiseTriangles) {
  for (const auto& o : SimpleOutlines()) {
    SCOPED_TRACE(o.name);
    Kavro::Triangulator t(o.ccw);
    const std::vector<int> idx = t.Triangulate();
    ASSERT_EQ(idx.size(), 3 * (o.ccw.size() - 2));
    EXPECT_GT(t.area, 0.0f);
    double sum = 0;
    for (const Tri& tri : TrianglesOf(o.ccw, idx)) {
      const float c = Cross(tri[0], tri[1], tri[2]);
      EXPECT_LT(c, 0.0f) << "every triangle runs clockwise, the side the camera sees";
      sum += -0.5 * c;
    }
    EXPECT_NEAR(sum, t.area, 1e-3 * t.area);
  }
}

TEST(Triangulator, ClockwiseOutlineGivesTheSameTrianglesAsItsReverse) {
  for (const auto& o : SimpleOutlines()) {
    SCOPED_TRACE(o.name);
    Kavro::Triangulator ccw(o.ccw);
    const Points cwPoints = Reversed(o.ccw);
    Kavro::Triangulator cw(cwPoints);
    const auto a = TrianglesOf(o.ccw, ccw.Triangulate());
    const auto b = TrianglesOf(cwPoints, cw.Triangulate());
    EXPECT_EQ(a, b);
    EXPECT_FLOAT_EQ(cw.area, -ccw.area);
    EXPECT_LT(cw.area, 0.0f);
  }
}

TEST(Triangulator, CollinearOutlineStopsWhenAttemptsRunOut) {
  for (int n : {3, 4, 7, 40}) {
    SCOPED_TRACE(n);
    Points line;
    for (int i = 0; i < n; ++i) line.push_back({static_cast<float>(i), 2.0f * i});
    Kavro::Triangulator t(line);
    EXPECT_TRUE(t.Triangulate().empty());
    EXPECT_FLOAT_EQ(t.area, 0.0f);
  }
}

TEST(Triangulator, EarlyStopReturnsTheEarsFoundInTheirOwnOrder) {
  // A spike back along the base: one ear comes off, then the last three points are collinear.
  // What was found comes back unreversed, so the triangle runs counter-clockwise.
  const Points pts{{0, 0}, {3, 0}, {2, 0}, {1, 1}};
  Kavro::Triangulator t(pts);
  const std::vector<int> idx = t.Triangulate();
  EXPECT_EQ(idx, (std::vector<int>{2, 3, 0}));
  for (const Tri& tri : TrianglesOf(pts, idx)) EXPECT_GT(Cross(tri[0], tri[1], tri[2]), 0.0f);
}

TEST(Triangulator, FewerThanThreePointsGiveNothing) {
  for (const Points& pts : {Points{}, Points{{1, 1}}, Points{{1, 1}, {2, 3}}}) {
    Kavro::Triangulator t(pts);
    EXPECT_TRUE(t.Triangulate().empty());
    EXPECT_FLOAT_EQ(t.Area(), 0.0f);
  }
}

TEST(Triangulator, RepeatedAndTouchingPointsNeverHang) {
  // Self-touching and repeated points: the result may be partial but the call ends, and every
  // index names a real point.
  const std::vector<Points> bad{
      {{0, 0}, {2, 0}, {2, 2}, {1, 0}, {0, 2}},
      {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 1}},
      {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}, {2, 2}},
  };
  for (const auto& pts : bad) {
    Kavro::Triangulator t(pts);
    for (int i : t.Triangulate()) {
      EXPECT_GE(i, 0);
      EXPECT_LT(i, static_cast<int>(pts.size()));
    }
  }
}

// The ear search one point at a time, written out plainly: the triangulator tests several points
// at once and must find exactly the same ears in the same order.
std::vector<int> OnePointAtATime(const Points& pts) {
  std::vector<int> out;
  const int n = static_cast<int>(pts.size());
  if (n < 3) return out;
  float area = 0;
  for (int p = n - 1, q = 0; q < n; p = q++) area += pts[p].x * pts[q].y - pts[q].x * pts[p].y;
  std::vector<int> V(n);
  for (int k = 0; k < n; ++k) V[k] = area * 0.5f > 0 ? k : (n - 1) - k;
  const auto inside = [](Vec2 A, Vec2 B, Vec2 C, Vec2 P) {
    return (C.x - B.x) * (P.y - B.y) - (C.y - B.y) * (P.x - B.x) >= 0.0f &&
           (A.x - C.x) * (P.y - C.y) - (A.y - C.y) * (P.x - C.x) >= 0.0f &&
           (B.x - A.x) * (P.y - A.y) - (B.y - A.y) * (P.x - A.x) >= 0.0f;
  };
  int nv = n, count = 2 * nv;
  for (int v = nv - 1; nv > 2;) {
    if ((count--) <= 0) return out;
    const int u = nv <= v ? 0 : v;
    v = u + 1 < nv ? u + 1 : 0;
    const int w = v + 1 < nv ? v + 1 : 0;
    const Vec2 A = pts[V[u]], B = pts[V[v]], C = pts[V[w]];
    bool ear = ((B.x - A.x) * (C.y - A.y)) - ((B.y - A.y) * (C.x - A.x)) >=
               std::numeric_limits<float>::denorm_min();
    for (int p = 0; ear && p < nv; ++p)
      if (p != u && p != v && p != w && inside(A, B, C, pts[V[p]])) ear = false;
    if (!ear) continue;
    out.insert(out.end(), {V[u], V[v], V[w]});
    V.erase(V.begin() + v);
    --nv;
    count = 2 * nv;
  }
  std::reverse(out.begin(), out.end());
  return out;
}

// A soil-like outline on the path grid (hundredths): a strip with a row of round notches, the
// ring a cut leaves, with points on shared edges and near-collinear runs.
Points NotchedStrip(int notches) {
  Points pts{{0, 0}, {2, 0}};
  for (int k = 0; k < notches; ++k) {
    const float y0 = 0.5f + 1.0f * k;
    for (int i = 0; i <= 8; ++i) {
      const double a = -1.5707963 + 3.14159265 * i / 8;
      pts.push_back({std::trunc(static_cast<float>(200 - 30 * std::cos(a))) / 100.0f,
                     std::trunc(static_cast<float>((y0 + 0.3 * std::sin(a)) * 100)) / 100.0f});
    }
  }
  pts.push_back({2, notches + 1.0f});
  pts.push_back({0, notches + 1.0f});
  return pts;
}

TEST(Triangulator, FindsTheSameEarsAsTheOnePointAtATimeSearch) {
  std::vector<Outline> cases = SimpleOutlines();
  for (int n : {3, 4, 5, 6, 7, 8, 9, 31, 125}) cases.push_back({"star", RandomStar(n, 3 + n)});
  for (int k : {1, 3, 14}) cases.push_back({"notched", NotchedStrip(k)});
  // Degenerate rings, where the early stop and the touching rules decide.
  cases.push_back({"spike", {{0, 0}, {3, 0}, {2, 0}, {1, 1}}});
  cases.push_back({"touching", {{0, 0}, {2, 0}, {2, 2}, {1, 0}, {0, 2}}});
  cases.push_back({"repeated", {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 1}}});
  cases.push_back({"collinear", {{0, 0}, {1, 2}, {2, 4}, {3, 6}, {4, 8}}});
  // A notch whose tip lies inside the triangles of the far corner.
  cases.push_back({"notch", {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 3}, {3, 1}}});
  for (const auto& o : cases) {
    // Every start point of the small ones, so each point in turn sits first, last and in every
    // lane of a block.
    const size_t starts = o.ccw.size() <= 40 ? o.ccw.size() : 1;
    for (size_t s = 0; s < starts; ++s) {
      Points turned = o.ccw;
      std::rotate(turned.begin(), turned.begin() + static_cast<std::ptrdiff_t>(s), turned.end());
      for (const Points& pts : {turned, Reversed(turned)}) {
        SCOPED_TRACE(o.name + " of " + std::to_string(pts.size()) + " from " + std::to_string(s));
        Kavro::Triangulator t(pts);
        EXPECT_EQ(t.Triangulate(), OnePointAtATime(pts));
      }
    }
  }
}

}  // namespace
