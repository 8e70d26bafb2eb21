/*
 * Pins down the outlines that the three cutter builders return: a capsule or circle, a rotated box
 * and a star. Inputs are in world units and outlines in whole path units, 100 to one world unit,
 * with fractions cut off toward zero. That truncation is why many expectations allow a point to be
 * off by a unit or so. Input that cannot be used gives an empty path and a warning, while huge but
 * finite positions still give a path within the coordinate limit.
 */
#include "game/soil/cutter_shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "game/soil/soil_path.h"

namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using engine::Vec2;
using namespace Kavro::soil;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The end of the drag is the first argument and the start the second, yet the outline begins at
// the start, so p[0] lies near x 1000. The 34 points are two halves of 17.
TEST(CutterTouchPath, DragAlongXGivesTheFingerCapsule) {
  const Path p = GetCutterTouchPath({14, 20}, {10, 20}, 3.0f);
  ASSERT_EQ(p.size(), 34u);
  // Radius 3 above the start: the float cosine of a quarter turn is a hair below zero.
  EXPECT_EQ(p[0], (IntPoint{999, 2300}));
  // The second half starts radius 3 below the end.
  EXPECT_EQ(p[17], (IntPoint{1400, 1700}));
  // The first half runs round the start, the second round the end.
  for (int i = 0; i < 17; ++i) EXPECT_LE(p[i].X, 1000) << i;
  // The limit is 1399, not 1400, because truncation can pull a point on the end's vertical line
  // down by one unit.
  for (int i = 17; i < 34; ++i) EXPECT_GE(p[i].X, 1399) << i;
  EXPECT_GT(PathArea(p), 0.0) << "counter-clockwise";
  EXPECT_TRUE(IsStrictlySimple(p));
}

TEST(CutterTouchPath, PointCountFollowsTheWholeRadius) {
  struct Case {
    float radius;
    size_t points;
  };
  // Only the whole part of the radius counts: 1.9 gives the same 22 points as 1.0, and 0.5 the
  // same 16 as 0.
  for (const Case c : {Case{3.0f, 34}, Case{1.0f, 22}, Case{1.9f, 22}, Case{0.5f, 16},
                       Case{0.0f, 16}, Case{10.0f, 76}}) {
    SCOPED_TRACE(c.radius);
    EXPECT_EQ(GetCutterTouchPath({5, 5}, {5, 5}, c.radius).size(), c.points);
  }
}

TEST(CutterTouchPath, EqualEndsGiveACircleAroundThePoint) {
  const Path p = GetCutterTouchPath({10, 20}, {10, 20}, 3.0f);
  ASSERT_EQ(p.size(), 34u);
  for (const auto& q : p) {
    const double r = std::hypot(static_cast<double>(q.X - 1000), static_cast<double>(q.Y - 2000));
    // Truncation shifts each axis by less than one unit, so a point moves by less than about 1.42
    // in all.
    EXPECT_NEAR(r, 300.0, 1.5);
  }
  EXPECT_NEAR(PathAreaWorld(p), 3.14159 * 9, 0.2);
}

TEST(CutterTouchPath, NegativeCoordinatesTruncateTowardZero) {
  // (-12.345, 0) with radius 0: every point is the centre, -1234.5 path units truncated.
  const Path p = GetCutterTouchPath({-12.345f, -0.019f}, {-12.345f, -0.019f}, 0.0f);
  ASSERT_FALSE(p.empty());
  // Rounding down instead would give -1235 and -2.
  EXPECT_EQ(p[0], (IntPoint{-1234, -1}));
}

TEST(CutterPaths, BadInputGivesAnEmptyPathAndAWarning) {
  engine::LogCapture log;
  EXPECT_TRUE(GetCutterTouchPath({kNaN, 0}, {0, 0}, 3).empty());
  EXPECT_TRUE(GetCutterTouchPath({0, 0}, {0, kInf}, 3).empty());
  EXPECT_TRUE(GetCutterTouchPath({0, 0}, {0, 0}, kNaN).empty());
  EXPECT_TRUE(GetCutterTouchPath({0, 0}, {0, 0}, -1).empty());
  EXPECT_TRUE(GetCutterTouchPath({0, 0}, {0, 0}, 1e9f).empty());
  EXPECT_TRUE(GetCutterBoxPath({0, kNaN}, {1, 1}, 0).empty());
  EXPECT_TRUE(GetCutterBoxPath({0, 0}, {kInf, 1}, 0).empty());
  EXPECT_TRUE(GetCutterBoxPath({0, 0}, {1, 1}, kNaN).empty());
  EXPECT_TRUE(GetCutterExplosionPath({kInf, 0}, 4, 2).empty());
  EXPECT_TRUE(GetCutterExplosionPath({0, 0}, kNaN, 2).empty());
  EXPECT_TRUE(GetCutterExplosionPath({0, 0}, 4, kInf).empty());
  // One matching entry for each of the eleven calls above. A radius of 1e9 is finite but still
  // refused, unlike the huge positions in the next test.
  EXPECT_EQ(log.Count("no "), 11);
}

TEST(CutterPaths, HugePositionsStayInsideClipperRange) {
  for (const Path& p : {GetCutterTouchPath({3e30f, -3e30f}, {-3e30f, 3e30f}, 3),
                        GetCutterBoxPath({1e20f, 1e20f}, {1e20f, 1e20f}, 45),
                        GetCutterExplosionPath({-1e25f, 0}, 4, 2)}) {
    ASSERT_FALSE(p.empty());
    for (const auto& q : p) {
      EXPECT_LE(std::llabs(q.X), kMaxPathCoord);
      EXPECT_LE(std::llabs(q.Y), kMaxPathCoord);
    }
  }
}

TEST(CutterBoxPath, CornersRunCounterClockwiseFromUpperRight) {
  // The size is the full width and height, so the corners lie 3 and 2.5 from the centre: 10 + 3
  // becomes 1300.
  EXPECT_EQ(GetCutterBoxPath({10, 10}, {6, 5}, 0.0f),
            (Path{{1300, 1250}, {700, 1250}, {700, 750}, {1300, 750}}));
}

TEST(CutterBoxPath, RotationTurnsTheCornersAboutTheCentre) {
  // A quarter turn moves the upper-right corner (+3, +2.5) to (-2.5, +3).
  const Path p = GetCutterBoxPath({10, 10}, {6, 5}, 90.0f);
  ASSERT_EQ(p.size(), 4u);
  EXPECT_NEAR(p[0].X, 750, 1);
  EXPECT_NEAR(p[0].Y, 1300, 1);
  EXPECT_NEAR(PathAreaWorld(p), 30.0, 0.05);
}

TEST(CutterExplosionPath, StarAlternatesOuterAndInnerFromStraightUp) {
  const Path p = GetCutterExplosionPath({10, 10}, 4.0f, 2.0f);
  ASSERT_EQ(p.size(), 20u);
  EXPECT_EQ(p[0], (IntPoint{999, 1400}));
  for (size_t i = 0; i < p.size(); ++i) {
    const double r =
        std::hypot(static_cast<double>(p[i].X - 1000), static_cast<double>(p[i].Y - 1000));
    // Even points are spike tips at radius 4 and odd ones the notches at radius 2, so 20 points
    // make ten spikes.
    EXPECT_NEAR(r, i % 2 == 0 ? 400.0 : 200.0, 1.5) << i;
  }
  EXPECT_TRUE(IsStrictlySimple(p));
  EXPECT_EQ(GetCutterExplosionPath({0, 0}, 0.5f, 0.1f).size(), 12u);
}

}  // namespace
