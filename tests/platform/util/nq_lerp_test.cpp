// Easing curves: both ends, pinned midpoints, the extrapolation rule and the colour alpha rules.
#include "platform/util/nq_lerp.h"

#include <gtest/gtest.h>

#include <cmath>

using pqutil::NQLerp;

namespace {

using Curve = float (*)(float, float, float, float);

// Feeds the easing functions a start, an end, a time and a duration and compares the results with
// values taken from the equations. A CurveCase row pairs a curve with its expected start, midpoint
// and end for one move from 0 to 10, and a single loop runs the whole table; elastic and back
// curves take extra parameters and have their own tests. The float results then serve as the
// reference for the vector forms, while colours are checked channel by channel. Holding a curve as
// a Curve pointer picks the float overload of its name.
struct CurveCase {
  const char* name;
  Curve curve;
  float at_start;  // t = 0
  float at_mid;    // t = d / 2
  float at_end;    // t = d
};

// From 0 to 10 over 10: c = 10, tau = t / 10. The exponential curves have no end cases, so their
// ends miss by c / 1024 (or half of it for the in-out form).
const CurveCase kCurves[] = {
    {"LinearTween", &NQLerp::LinearTween, 0, 5, 10},
    {"EaseInOut", &NQLerp::EaseInOut, 0, 5, 10},
    {"EaseInQuad", &NQLerp::EaseInQuad, 0, 2.5f, 10},
    {"EaseOutQuad", &NQLerp::EaseOutQuad, 0, 7.5f, 10},
    {"EaseInOutQuad", &NQLerp::EaseInOutQuad, 0, 5, 10},
    {"EaseInCubic", &NQLerp::EaseInCubic, 0, 1.25f, 10},
    {"EaseOutCubic", &NQLerp::EaseOutCubic, 0, 8.75f, 10},
    {"EaseInOutCubic", &NQLerp::EaseInOutCubic, 0, 5, 10},
    {"EaseInQuart", &NQLerp::EaseInQuart, 0, 0.625f, 10},
    {"EaseOutQuart", &NQLerp::EaseOutQuart, 0, 9.375f, 10},
    {"EaseInOutQuart", &NQLerp::EaseInOutQuart, 0, 5, 10},
    {"EaseInQuint", &NQLerp::EaseInQuint, 0, 0.3125f, 10},
    {"EaseOutQuint", &NQLerp::EaseOutQuint, 0, 9.6875f, 10},
    {"EaseInOutQuint", &NQLerp::EaseInOutQuint, 0, 5, 10},
    {"EaseInSine", &NQLerp::EaseInSine, 0, 2.9289322f, 10},
    {"EaseOutSine", &NQLerp::EaseOutSine, 0, 7.0710678f, 10},
    {"EaseInOutSine", &NQLerp::EaseInOutSine, 0, 5, 10},
    {"EaseInExpo", &NQLerp::EaseInExpo, 10.0f / 1024, 0.3125f, 10},
    {"EaseOutExpo", &NQLerp::EaseOutExpo, 0, 9.6875f, 10 - 10.0f / 1024},
    {"EaseInOutExpo", &NQLerp::EaseInOutExpo, 5.0f / 1024, 5, 10 - 5.0f / 1024},
    {"EaseInCirc", &NQLerp::EaseInCirc, 0, 1.3397460f, 10},
    {"EaseOutCirc", &NQLerp::EaseOutCirc, 0, 8.6602540f, 10},
    {"EaseInOutCirc", &NQLerp::EaseInOutCirc, 0, 5, 10},
    {"EaseInBounce", &NQLerp::EaseInBounce, 0, 2.34375f, 10},
    {"EaseOutBounce", &NQLerp::EaseOutBounce, 0, 7.65625f, 10},
    {"EaseInOutBounce", &NQLerp::EaseInOutBounce, 0, 5, 10},
};

TEST(NQLerpTest, CurvesStartMidAndEndWhereTheEquationsPutThem) {
  for (const CurveCase& k : kCurves) {
    SCOPED_TRACE(k.name);
    // The in and in-out exponential rows start at 10 / 1024 = 0.0098 and 5 / 1024 = 0.0049, well
    // outside this tolerance around 0, so giving those curves an exact start would fail here.
    EXPECT_NEAR(k.curve(0, 10, 0, 10), k.at_start, 1e-5f);
    // Out curves mirror in curves, which ties the rows together: cubic in gives 10 * 0.5^3 = 1.25
    // and cubic out gives 10 - 1.25 = 8.75.
    EXPECT_NEAR(k.curve(0, 10, 5, 10), k.at_mid, 1e-4f);
    EXPECT_NEAR(k.curve(0, 10, 10, 10), k.at_end, 1e-4f);
    // Only the ratio t / d matters, and the start value shifts the whole curve.
    EXPECT_NEAR(k.curve(3, 13, 0.5f, 1), k.at_mid + 3, 1e-4f);
  }
}

TEST(NQLerpTest, QuarterPointsOfTheInOutCurvesFollowTheirFirstHalf) {
  // At a quarter of the time the first half is itself half done, so the result is half the in
  // curve's midpoint: 2.5 / 2 = 1.25 for quad, 1.25 / 2 = 0.625 for cubic and 2.34375 / 2 =
  // 1.171875 for bounce.
  EXPECT_NEAR(NQLerp::EaseInOutQuad(0, 10, 2.5f, 10), 1.25f, 1e-5f);
  EXPECT_NEAR(NQLerp::EaseInOutCubic(0, 10, 2.5f, 10), 0.625f, 1e-5f);
  // The second half mirrors the first: 10 - 0.625 = 9.375.
  EXPECT_NEAR(NQLerp::EaseInOutCubic(0, 10, 7.5f, 10), 9.375f, 1e-5f);
  EXPECT_NEAR(NQLerp::EaseInOutBounce(0, 10, 2.5f, 10), 1.171875f, 1e-5f);
  // Bounce pieces meet at their break points.
  const float first_break = 10 / 2.75f;
  // At tau = 1 / 2.75 both neighbouring pieces reach the full 10, the left as 7.5625 / 2.75^2 = 1
  // and the right as 0.25 + 0.75 = 1. The curve has a corner there, so the two sides are compared
  // with a tolerance wide enough for the small step in time.
  EXPECT_NEAR(NQLerp::EaseOutBounce(0, 10, first_break - 1e-4f, 10),
              NQLerp::EaseOutBounce(0, 10, first_break + 1e-4f, 10), 1e-2f);
}

TEST(NQLerpTest, OnlyLinearTweenClampsTime) {
  EXPECT_FLOAT_EQ(NQLerp::LinearTween(0, 10, 15, 10), 10);
  EXPECT_FLOAT_EQ(NQLerp::LinearTween(0, 10, -5, 10), 0);
  // Past the end the parabola keeps climbing: tau = 1.5 gives 10 * 1.5^2 = 22.5. A caller that
  // needs the end value must stop the time at d itself.
  EXPECT_FLOAT_EQ(NQLerp::EaseInQuad(0, 10, 15, 10), 22.5f);
  // The out parabola peaks at t = d and falls again, so tau = 2 gives 10 * 2 * (2 - 2) = 0, back
  // at the start value.
  EXPECT_FLOAT_EQ(NQLerp::EaseOutQuad(0, 10, 20, 10), 0);
}

TEST(NQLerpTest, ElasticCurvesHitTheirEndsExactlyAndSwingBetween) {
  constexpr float p = NQLerp::kDefaultPeriod;  // 0.3 * d = 3, phase 3 / 4
  // The ends are compared exactly, not with a tolerance: the damped sine alone would leave a
  // remainder of up to c / 1024 at the far side, so the curves have to return start and end as
  // they are.
  EXPECT_EQ(NQLerp::EaseInElastic(2, 12, 0, 0, p, 10), 2);
  EXPECT_EQ(NQLerp::EaseInElastic(2, 12, 10, 0, p, 10), 12);
  EXPECT_EQ(NQLerp::EaseOutElastic(2, 12, 0, 0, p, 10), 2);
  EXPECT_EQ(NQLerp::EaseOutElastic(2, 12, 10, 0, p, 10), 12);
  EXPECT_EQ(NQLerp::EaseInOutElastic(2, 12, 0, 0, p, 10), 2);
  EXPECT_EQ(NQLerp::EaseInOutElastic(2, 12, 10, 0, p, 10), 12);
  // 10 * 2^-5 * sin(...) with the sine at -0.5 and +0.5.
  EXPECT_NEAR(NQLerp::EaseInElastic(0, 10, 5, 0, p, 10), -0.15625f, 1e-4f);
  EXPECT_NEAR(NQLerp::EaseOutElastic(0, 10, 5, 0, p, 10), 10.15625f, 1e-4f);
  EXPECT_NEAR(NQLerp::EaseInOutElastic(0, 10, 5, 0, p, 10), 5, 1e-4f);
  // An amplitude of at least |c| is kept and sets the phase through asin(c / m): 20 * 2^-5 *
  // sin(7 pi / 6).
  EXPECT_NEAR(NQLerp::EaseOutElastic(0, 10, 5, 20, p, 10), 9.6875f, 1e-4f);
  // An explicit period equal to the default gives the same curve.
  EXPECT_NEAR(NQLerp::EaseOutElastic(0, 10, 5, 0, 3, 10), 10.15625f, 1e-4f);
}

// With equal ends the change c is 0, and an amplitude m of 0 turns the phase term asin(c / m) into
// 0 / 0, which is NaN. The three times lie strictly inside the move, where the exact end cases
// cannot hide that.
TEST(NQLerpTest, ElasticWithoutChangeOrAmplitudeStaysPutInsteadOfNaN) {
  for (float t : {1.0f, 5.0f, 9.0f}) {
    EXPECT_EQ(NQLerp::EaseInElastic(4, 4, t, 0, NQLerp::kDefaultPeriod, 10), 4) << t;
    EXPECT_EQ(NQLerp::EaseOutElastic(4, 4, t, 0, NQLerp::kDefaultPeriod, 10), 4) << t;
    EXPECT_EQ(NQLerp::EaseInOutElastic(4, 4, t, 0, NQLerp::kDefaultPeriod, 10), 4) << t;
  }
}

TEST(NQLerpTest, BackCurvesOvershootByTheirParameter) {
  constexpr float s = NQLerp::kBackOvershoot;
  // The midpoint is 10 * 0.25 * ((s + 1) * 0.5 - s) = 1.25 * (1 - s), so -0.876975 pins s at
  // 1.70158. The out curve mirrors it: 10 + 0.876975.
  EXPECT_NEAR(NQLerp::EaseInBack(0, 10, 5, s, 10), -0.876975f, 1e-4f);
  EXPECT_NEAR(NQLerp::EaseOutBack(0, 10, 5, s, 10), 10.876975f, 1e-4f);
  EXPECT_NEAR(NQLerp::EaseInOutBack(0, 10, 5, s, 10), 5, 1e-4f);
  using BackCurve = float (*)(float, float, float, float, float);
  // The typed array selects the float overloads; with auto the compiler could not choose between
  // them and the vector forms.
  const BackCurve curves[] = {&NQLerp::EaseInBack, &NQLerp::EaseOutBack, &NQLerp::EaseInOutBack};
  for (BackCurve f : curves) {
    EXPECT_NEAR(f(0, 10, 0, s, 10), 0, 1e-5f);
    EXPECT_NEAR(f(0, 10, 10, s, 10), 10, 1e-4f);
  }
  // Without overshoot the in curve is a plain cubic.
  EXPECT_NEAR(NQLerp::EaseInBack(0, 10, 5, 0, 10), 1.25f, 1e-5f);
}

// The three components rise from 0, fall to 0 and cross 0, so a component that took another one's
// ends would show up.
TEST(NQLerpTest, VectorFormsApplyTheFloatCurvePerComponent) {
  const engine::Vec3 a{0, 10, -4}, b{10, 0, 4};
  const engine::Vec3 v = NQLerp::EaseOutQuad(a, b, 3, 10);
  EXPECT_FLOAT_EQ(v.x, NQLerp::EaseOutQuad(0, 10, 3, 10));
  EXPECT_FLOAT_EQ(v.y, NQLerp::EaseOutQuad(10, 0, 3, 10));
  EXPECT_FLOAT_EQ(v.z, NQLerp::EaseOutQuad(-4, 4, 3, 10));
  const engine::Vec3 e = NQLerp::EaseOutElastic(a, b, 3, 0, NQLerp::kDefaultPeriod, 10);
  EXPECT_FLOAT_EQ(e.z, NQLerp::EaseOutElastic(-4, 4, 3, 0, NQLerp::kDefaultPeriod, 10));
  const engine::Vec3 k = NQLerp::EaseInOutBack(a, b, 3, NQLerp::kBackOvershoot, 10);
  EXPECT_FLOAT_EQ(k.y, NQLerp::EaseInOutBack(10, 0, 3, NQLerp::kBackOvershoot, 10));
  // Time 20 of 10 checks that the vector form of LinearTween clamps like the float form;
  // unclamped, x would be 20.
  const engine::Vec3 l = NQLerp::LinearTween(a, b, 20, 10);
  EXPECT_FLOAT_EQ(l.x, 10);
  EXPECT_FLOAT_EQ(l.z, 4);
}

// Alpha runs from 0.5 to 1, so the outcomes can be told apart at half time: 0.75 is an eased alpha
// (EaseInOut), 0.5 is the start's alpha kept (EaseInCubic), and 0 is what LinearTween and
// EaseOutCubic return whatever the inputs hold. A colour from those two stays fully transparent
// until the caller sets its alpha.
TEST(NQLerpTest, ColourFormsEachHaveTheirOwnAlphaRule) {
  const engine::Color from{0, 0.2f, 1, 0.5f}, to{1, 0.6f, 0, 1};
  const engine::Color linear = NQLerp::LinearTween(from, to, 5, 10);
  EXPECT_FLOAT_EQ(linear.r, 0.5f);
  EXPECT_FLOAT_EQ(linear.g, 0.4f);
  EXPECT_FLOAT_EQ(linear.b, 0.5f);
  EXPECT_EQ(linear.a, 0);
  const engine::Color in_out = NQLerp::EaseInOut(from, to, 5, 10);
  EXPECT_FLOAT_EQ(in_out.r, 0.5f);
  EXPECT_FLOAT_EQ(in_out.a, 0.75f);
  const engine::Color in_cubic = NQLerp::EaseInCubic(from, to, 5, 10);
  // Red goes from 0 to 1, so it shows the bare curve: 0.5^3 = 0.125 here and 1 - 0.125 = 0.875 for
  // the out form.
  EXPECT_FLOAT_EQ(in_cubic.r, 0.125f);
  EXPECT_FLOAT_EQ(in_cubic.a, 0.5f);
  const engine::Color out_cubic = NQLerp::EaseOutCubic(from, to, 5, 10);
  EXPECT_FLOAT_EQ(out_cubic.r, 0.875f);
  EXPECT_EQ(out_cubic.a, 0);
}

// The four channels differ, so a swapped pair would be noticed, and the exact comparisons leave no
// room for scaling or rounding.
TEST(NQLerpTest, ColourAndVectorConvertChannelByChannel) {
  const engine::Color c{0.1f, 0.2f, 0.3f, 0.4f};
  const engine::Vec4 v = NQLerp::Color2Vector(c);
  EXPECT_EQ(v.x, 0.1f);
  EXPECT_EQ(v.w, 0.4f);
  const engine::Color back = NQLerp::Vector2Color(v);
  EXPECT_EQ(back.g, 0.2f);
  EXPECT_EQ(back.b, 0.3f);
  EXPECT_EQ(back.a, 0.4f);
}

}  // namespace
