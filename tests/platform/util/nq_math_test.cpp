// Angle and vector helpers: quadrants and the vertical cases of GetAngle, wrapping, rotation,
// interval progress and reflection.
#include "platform/util/nq_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::Vec2;
using engine::Vec3;
using pqutil::NQMath;

namespace {

// Checks the angle and vector helpers against small inputs whose results can be worked out on
// paper. Angles are in degrees and grow counter-clockwise from the x axis; the Vec3 forms treat x
// and z as the plane and ignore y. GetAngle returns its result unwrapped, while GetAngleY brings
// it into FixAngle's range.
TEST(NQMathTest, GetAngleCoversEveryQuadrantAndTheVerticalCases) {
  struct Case {
    float dx, dy;
    bool up_is_zero;
    float angle;
  };
  // With up_is_zero the result is 90 minus the plain angle, so (-1, -1) gives 90 - 225 = -135.
  // When dx is 0, a dy that is not above 0 counts as down, which is why (0, 0) reads 270.
  const Case cases[] = {
      {1, 0, false, 0},       {1, 1, false, 45},    {0, 1, false, 90},   {-1, 1, false, 135},
      {-1, 0, false, 180},    {-1, -1, false, 225}, {0, -1, false, 270}, {1, -1, false, 315},
      {0, 0, false, 270},     {1, 0, true, 90},     {0, 1, true, 0},     {-1, -1, true, -135},
      {0, -0.0f, false, 270}, {3, -0.0f, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(NQMath::GetAngle(c.dx, c.dy, c.up_is_zero), c.angle, 1e-4f)
        << c.dx << ", " << c.dy << (c.up_is_zero ? " up" : "");
  }
}

TEST(NQMathTest, FixAngleWrapsIntoTheHalfOpenRangeAroundZero) {
  struct Case {
    float in, out;
  };
  // The range is above -180 up to and including 180, so -180 becomes 180. The large input tests
  // the remainder: 1e9 leaves 280 after whole turns, and 280 - 360 = -80.
  const Case cases[] = {{0, 0},     {180, 180},  {-180, 180},    {190, -170}, {-190, 170},
                        {540, 180}, {-540, 180}, {720.5f, 0.5f}, {359, -1},   {1e9f, -80}};
  for (const Case& c : cases) EXPECT_NEAR(NQMath::FixAngle(c.in), c.out, 1e-3f) << c.in;
  EXPECT_TRUE(std::isnan(NQMath::FixAngle(std::numeric_limits<float>::quiet_NaN())));
}

TEST(NQMathTest, GetAngleYReadsTheGroundPlaneAndWraps) {
  EXPECT_NEAR(NQMath::GetAngleY(Vec3{-1, 5, -1}, false), -135, 1e-4f);
  EXPECT_NEAR(NQMath::GetAngleY(Vec3{1, -7, 1}, false), 45, 1e-4f);
  EXPECT_NEAR(NQMath::GetAngleY(Vec3{1, 0, 1}, true), 45, 1e-4f);
  // 90 - 315 = -225 wraps to 135.
  EXPECT_NEAR(NQMath::GetAngleY(Vec3{1, 0, -1}, true), 135, 1e-4f);
}

TEST(NQMathTest, RotationIsCounterClockwiseAndTheGroundPlaneFormDropsHeight) {
  const Vec2 r = NQMath::RotateVector(Vec2{1, 0}, 90);
  EXPECT_NEAR(r.x, 0, 1e-6f);
  EXPECT_NEAR(r.y, 1, 1e-6f);
  const Vec2 r2 = NQMath::RotateVector(Vec2{2, 1}, -180);
  EXPECT_NEAR(r2.x, -2, 1e-5f);
  EXPECT_NEAR(r2.y, -1, 1e-5f);
  const Vec3 g = NQMath::RotateVector(Vec3{1, 7, 0}, 90);
  EXPECT_NEAR(g.x, 0, 1e-6f);
  EXPECT_EQ(g.y, 0);
  EXPECT_NEAR(g.z, 1, 1e-6f);
  const Vec2 p = NQMath::Perpendicular(Vec2{2, 0});
  EXPECT_NEAR(p.x, 0, 1e-6f);
  EXPECT_NEAR(p.y, 2, 1e-6f);
  // A quarter turn maps (x, z) = (0, 2) to (-2, 0); the height 3 is replaced by 0.
  const Vec3 p3 = NQMath::Perpendicular(Vec3{0, 3, 2});
  EXPECT_NEAR(p3.x, -2, 1e-6f);
  EXPECT_EQ(p3.y, 0);
  EXPECT_NEAR(NQMath::Sin(30), 0.5f, 1e-6f);
  EXPECT_NEAR(NQMath::Cos(60), 0.5f, 1e-6f);
}

// Progress is (value - start) / (end - start). An interval of no length would divide by zero, so
// it reports 1 even for a value far below it.
TEST(NQMathTest, ProgressInIntervallClampsAndTreatsAnEmptyIntervalAsDone) {
  EXPECT_FLOAT_EQ(NQMath::ProgressInIntervall(5, 0, 10), 0.5f);
  EXPECT_FLOAT_EQ(NQMath::ProgressInIntervall(-1, 0, 10), 0);
  EXPECT_FLOAT_EQ(NQMath::ProgressInIntervall(11, 0, 10), 1);
  EXPECT_FLOAT_EQ(NQMath::ProgressInIntervall(3, 3, 3), 1);
  EXPECT_FLOAT_EQ(NQMath::ProgressInIntervall(-50, 3, 3), 1);
  // A falling interval counts down.
  EXPECT_FLOAT_EQ(NQMath::ProgressInIntervall(2, 10, 0), 0.8f);
}

TEST(NQMathTest, ReflectionUsesTheNormalisedNormal) {
  // The normal (0, 2) must shrink to (0, 1) first: the dot product is then -1 and the result (1,
  // -1) + 2 * (0, 1) = (1, 1). Used at full length it would give (1, 7).
  const Vec2 r = NQMath::ReflectVector2(Vec2{1, -1}, Vec2{0, 2});
  EXPECT_NEAR(r.x, 1, 1e-6f);
  EXPECT_NEAR(r.y, 1, 1e-6f);
  const Vec2 slanted = NQMath::ReflectVector2(Vec2{1, 0}, Vec2{-3, 3});
  EXPECT_NEAR(slanted.x, 0, 1e-5f);
  EXPECT_NEAR(slanted.y, 1, 1e-5f);
  // A zero normal has no direction to normalise, so the vector has to come back unchanged rather
  // than as NaN.
  const Vec2 same = NQMath::ReflectVector2(Vec2{4, -2}, Vec2{0, 0});
  EXPECT_EQ(same.x, 4);
  EXPECT_EQ(same.y, -2);
}

}  // namespace
