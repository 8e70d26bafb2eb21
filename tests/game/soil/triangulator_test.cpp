#include "game/soil/triangulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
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

}  // namespace
