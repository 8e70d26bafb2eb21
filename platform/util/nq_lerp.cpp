/*
 * Computes eased values with pure functions that keep no state, so calls can come in any order.
 * The float overloads hold the formulas: most turn the time into a fraction of d, and the in-out
 * ones rescale it to run from 0 to 2 and switch formula at 1. Vector overloads send each axis
 * through the float overload of the same name, mostly via the macros at the end. Colour overloads
 * are written by hand because their alpha rules differ.
 */
#include "platform/util/nq_lerp.h"

#include <cmath>

namespace pqutil {

using engine::Color;
using engine::Vec3;

namespace {

constexpr float kPi = 3.14159265358979f;

// The same float curve on x, y and z.
template <class F>
Vec3 PerComponent(Vec3 a, Vec3 b, F curve) {
  // Each axis eases over its own change, so the elastic curves may choose a different amplitude
  // and phase for x, y and z.
  return {curve(a.x, b.x), curve(a.y, b.y), curve(a.z, b.z)};
}

// Elastic amplitude and phase: an amplitude that cannot reach the change is replaced by it.
struct ElasticShape {
  // Signed: it takes the sign of the change when it is replaced by it.
  float amplitude;
  // A shift in the time unit of d, not an angle; the curves turn it into radians with 2 pi /
  // period.
  float phase;
  float period;
};

// Picks the phase so that amplitude * sin(-phase * 2 pi / period) equals -c, which is what makes
// the curves meet a and b. For c = 10, m = 20 and a period of 0.3, asin(0.5) is pi / 6 and the
// phase is 0.025.
ElasticShape Shape(float c, float m, float p, float d) {
  ElasticShape s{m, 0, p > 0 ? p : 0.3f * d};
  // Also catches a negative m. What is left has m >= |c| and m > 0, so c / m below stays within
  // asin's domain.
  if (m == 0 || m < std::fabs(c)) {
    s.amplitude = c;
    s.phase = s.period / 4;
  } else {
    s.phase = s.period / (2 * kPi) * std::asin(c / m);
  }
  return s;
}

}  // namespace

float NQLerp::LinearTween(float a, float b, float t, float d) {
  float clamped = t < 0 ? 0 : (t > d ? d : t);
  return a + (b - a) * clamped / d;
}

Vec3 NQLerp::LinearTween(Vec3 a, Vec3 b, float t, float d) {
  return PerComponent(a, b, [&](float x, float y) { return LinearTween(x, y, t, d); });
}

Color NQLerp::LinearTween(Color a, Color b, float t, float d) {
  return {LinearTween(a.r, b.r, t, d), LinearTween(a.g, b.g, t, d), LinearTween(a.b, b.b, t, d), 0};
}

float NQLerp::EaseInOut(float a, float b, float t, float d) {
  return EaseInOutQuad(a, b, t, d);
}

Vec3 NQLerp::EaseInOut(Vec3 a, Vec3 b, float t, float d) {
  return EaseInOutQuad(a, b, t, d);
}

Color NQLerp::EaseInOut(Color a, Color b, float t, float d) {
  return {EaseInOutQuad(a.r, b.r, t, d), EaseInOutQuad(a.g, b.g, t, d),
          EaseInOutQuad(a.b, b.b, t, d), EaseInOutQuad(a.a, b.a, t, d)};
}

float NQLerp::EaseInQuad(float a, float b, float t, float d) {
  float tau = t / d;
  return (b - a) * tau * tau + a;
}

float NQLerp::EaseOutQuad(float a, float b, float t, float d) {
  float tau = t / d;
  // The parabola peaks at tau = 1, so a time past d heads back towards a: 0 to 10 at t = 15, d =
  // 10 gives 7.5.
  return -(b - a) * tau * (tau - 2) + a;
}

float NQLerp::EaseInOutQuad(float a, float b, float t, float d) {
  float c = b - a;
  float u = t / (d / 2);
  if (u < 1) return c / 2 * u * u + a;
  // Restarts u at 0 for the second half, where both formulas give a + c / 2. From 0 to 10 at t =
  // 7.5, d = 10, u becomes 0.5 and the result is 8.75.
  u -= 1;
  return -c / 2 * (u * (u - 2) - 1) + a;
}

float NQLerp::EaseInCubic(float a, float b, float t, float d) {
  float tau = t / d;
  return (b - a) * tau * tau * tau + a;
}

float NQLerp::EaseOutCubic(float a, float b, float t, float d) {
  // u runs from -1 to 0, so the power term fades out on arrival at b.
  float u = t / d - 1;
  return (b - a) * (u * u * u + 1) + a;
}

float NQLerp::EaseInOutCubic(float a, float b, float t, float d) {
  float c = b - a;
  float u = t / (d / 2);
  if (u < 1) return c / 2 * u * u * u + a;
  // Shifting by 2, not 1 as in the quadratic curve, makes u run from -1 to 0 here; at -1 the
  // bracket is 1 and the halves join at a + c / 2.
  u -= 2;
  return c / 2 * (u * u * u + 2) + a;
}

Color NQLerp::EaseInCubic(Color a, Color b, float t, float d) {
  return {EaseInCubic(a.r, b.r, t, d), EaseInCubic(a.g, b.g, t, d), EaseInCubic(a.b, b.b, t, d),
          a.a};
}

Color NQLerp::EaseOutCubic(Color a, Color b, float t, float d) {
  return {EaseOutCubic(a.r, b.r, t, d), EaseOutCubic(a.g, b.g, t, d), EaseOutCubic(a.b, b.b, t, d),
          0};
}

float NQLerp::EaseInQuart(float a, float b, float t, float d) {
  float tau = t / d;
  return (b - a) * tau * tau * tau * tau + a;
}

float NQLerp::EaseOutQuart(float a, float b, float t, float d) {
  float u = t / d - 1;
  // An even power loses the sign of u, hence the negated form instead of the cubic's u * u * u +
  // 1.
  return -(b - a) * (u * u * u * u - 1) + a;
}

float NQLerp::EaseInOutQuart(float a, float b, float t, float d) {
  float c = b - a;
  float u = t / (d / 2);
  if (u < 1) return c / 2 * u * u * u * u + a;
  u -= 2;
  return -c / 2 * (u * u * u * u - 2) + a;
}

float NQLerp::EaseInQuint(float a, float b, float t, float d) {
  float tau = t / d;
  return (b - a) * tau * tau * tau * tau * tau + a;
}

float NQLerp::EaseOutQuint(float a, float b, float t, float d) {
  float u = t / d - 1;
  return (b - a) * (u * u * u * u * u + 1) + a;
}

float NQLerp::EaseInOutQuint(float a, float b, float t, float d) {
  float c = b - a;
  float u = t / (d / 2);
  if (u < 1) return c / 2 * u * u * u * u * u + a;
  u -= 2;
  return c / 2 * (u * u * u * u * u + 2) + a;
}

float NQLerp::EaseInSine(float a, float b, float t, float d) {
  float c = b - a;
  return -c * std::cos(t / d * (kPi / 2)) + c + a;
}

float NQLerp::EaseOutSine(float a, float b, float t, float d) {
  return (b - a) * std::sin(t / d * (kPi / 2)) + a;
}

float NQLerp::EaseInOutSine(float a, float b, float t, float d) {
  return -(b - a) / 2 * (std::cos(kPi * t / d) - 1) + a;
}

float NQLerp::EaseInExpo(float a, float b, float t, float d) {
  return (b - a) * std::pow(2.0f, 10 * (t / d - 1)) + a;
}

float NQLerp::EaseOutExpo(float a, float b, float t, float d) {
  // Starts exactly on a but stops c / 1024 short of b: 0 to 10 ends near 9.99. A caller that needs
  // b itself must set it.
  return (b - a) * (1 - std::pow(2.0f, -10 * t / d)) + a;
}

float NQLerp::EaseInOutExpo(float a, float b, float t, float d) {
  float c = b - a;
  float u = t / (d / 2);
  // Halving the change halves the gaps too: the curve starts at a + c / 2048 and ends at b - c /
  // 2048.
  if (u < 1) return c / 2 * std::pow(2.0f, 10 * (u - 1)) + a;
  return c / 2 * (2 - std::pow(2.0f, -10 * (u - 1))) + a;
}

float NQLerp::EaseInCirc(float a, float b, float t, float d) {
  float tau = t / d;
  return -(b - a) * (std::sqrt(1 - tau * tau) - 1) + a;
}

float NQLerp::EaseOutCirc(float a, float b, float t, float d) {
  float u = t / d - 1;
  // The root stays real for t from 0 to 2 * d, so a time just past d falls back from b, while a
  // negative one gives NaN.
  return (b - a) * std::sqrt(1 - u * u) + a;
}

float NQLerp::EaseInOutCirc(float a, float b, float t, float d) {
  float c = b - a;
  float u = t / (d / 2);
  if (u < 1) return -c / 2 * (std::sqrt(1 - u * u) - 1) + a;
  u -= 2;
  return c / 2 * (std::sqrt(1 - u * u) + 1) + a;
}

float NQLerp::EaseInElastic(float a, float b, float t, float m, float p, float d) {
  if (t == 0) return a;
  float tau = t / d;
  // Exact comparison: only a time that lands on d returns b untouched by rounding. Past d the
  // power of two keeps growing and the swings widen.
  if (tau == 1) return b;
  float c = b - a;
  ElasticShape s = Shape(c, m, p, d);
  float u = tau - 1;
  return -(s.amplitude * std::pow(2.0f, 10 * u) *
           std::sin((u * d - s.phase) * (2 * kPi) / s.period)) +
         a;
}

float NQLerp::EaseOutElastic(float a, float b, float t, float m, float p, float d) {
  if (t == 0) return a;
  float tau = t / d;
  if (tau == 1) return b;
  float c = b - a;
  ElasticShape s = Shape(c, m, p, d);
  // The swing around b halves with every tenth of d. With m = 0 and the default period, 0 to 10 at
  // tau = 0.1 gives 10 * 0.5 * 0.5 + 10 = 12.5.
  return s.amplitude * std::pow(2.0f, -10 * tau) *
             std::sin((tau * d - s.phase) * (2 * kPi) / s.period) +
         c + a;
}

float NQLerp::EaseInOutElastic(float a, float b, float t, float m, float p, float d) {
  if (t == 0) return a;
  float u = t / (d / 2);
  if (u == 2) return b;
  float c = b - a;
  ElasticShape s = Shape(c, m, p, d);
  u -= 1;
  // Both halves share this wave. u * d covers 2 * d during the move, so one swing takes period / 2
  // of the caller's time.
  float wave = std::sin((u * d - s.phase) * (2 * kPi) / s.period);
  if (u < 0) return -0.5f * (s.amplitude * std::pow(2.0f, 10 * u) * wave) + a;
  return s.amplitude * std::pow(2.0f, -10 * u) * wave * 0.5f + c + a;
}

float NQLerp::EaseInBack(float a, float b, float t, float s, float d) {
  float tau = t / d;
  // Negative while tau < s / (s + 1), which is the pull back before the move: with s = 1.70158, 0
  // to 10 is at about -0.88 halfway.
  return (b - a) * tau * tau * ((s + 1) * tau - s) + a;
}

float NQLerp::EaseOutBack(float a, float b, float t, float s, float d) {
  float u = t / d - 1;
  return (b - a) * (u * u * ((s + 1) * u + s) + 1) + a;
}

float NQLerp::EaseInOutBack(float a, float b, float t, float s, float d) {
  float c = b - a;
  float u = t / (d / 2);
  // Each half covers only c / 2, so a larger factor makes up for it: 1.70158 becomes about 2.595,
  // whose 20 % overshoot of half the change is again about 10 % of the whole.
  float s2 = s * 1.525f;
  if (u < 1) return c / 2 * (u * u * ((s2 + 1) * u - s2)) + a;
  u -= 2;
  return c / 2 * (u * u * ((s2 + 1) * u + s2) + 2) + a;
}

float NQLerp::EaseOutBounce(float a, float b, float t, float d) {
  float c = b - a;
  float u = t / d;
  // 7.5625 is 2.75 squared, so this parabola reaches exactly 1 at the first break point.
  if (u < 1 / 2.75f) return c * (7.5625f * u * u) + a;
  if (u < 2 / 2.75f) {
    // Centres u on the middle of the hop. At its edges the square adds 0.25 to the floor of 0.75,
    // so neighbouring hops meet at 1; the later hops work alike with smaller widths and higher
    // floors.
    u -= 1.5f / 2.75f;
    return c * (7.5625f * u * u + 0.75f) + a;
  }
  if (u < 2.5f / 2.75f) {
    u -= 2.25f / 2.75f;
    return c * (7.5625f * u * u + 0.9375f) + a;
  }
  u -= 2.625f / 2.75f;
  return c * (7.5625f * u * u + 0.984375f) + a;
}

float NQLerp::EaseInBounce(float a, float b, float t, float d) {
  float c = b - a;
  // The out curve mirrored in time and value. It runs from 0 to c, so a is added only once.
  return c - EaseOutBounce(0, c, d - t, d) + a;
}

float NQLerp::EaseInOutBounce(float a, float b, float t, float d) {
  float c = b - a;
  // Each half plays a whole bounce at double speed and half height; both give a + c / 2 at the
  // middle.
  if (t < d / 2) return EaseInBounce(0, c, t * 2, d) * 0.5f + a;
  return EaseOutBounce(0, c, t * 2 - d, d) * 0.5f + c * 0.5f + a;
}

// Vector forms: every component follows its float curve.
#define KAVRO_NQLERP_VEC3(Name)                                                    \
  Vec3 NQLerp::Name(Vec3 a, Vec3 b, float t, float d) {                            \
    return PerComponent(a, b, [&](float x, float y) { return Name(x, y, t, d); }); \
  }
// Inside the lambda x and y are floats, so Name picks the float overload and does not call itself.
// A curve added here needs both overloads declared in the class.
KAVRO_NQLERP_VEC3(EaseInQuad)
KAVRO_NQLERP_VEC3(EaseOutQuad)
KAVRO_NQLERP_VEC3(EaseInOutQuad)
KAVRO_NQLERP_VEC3(EaseInCubic)
KAVRO_NQLERP_VEC3(EaseOutCubic)
KAVRO_NQLERP_VEC3(EaseInOutCubic)
KAVRO_NQLERP_VEC3(EaseInQuart)
KAVRO_NQLERP_VEC3(EaseOutQuart)
KAVRO_NQLERP_VEC3(EaseInOutQuart)
KAVRO_NQLERP_VEC3(EaseInQuint)
KAVRO_NQLERP_VEC3(EaseOutQuint)
KAVRO_NQLERP_VEC3(EaseInOutQuint)
KAVRO_NQLERP_VEC3(EaseInSine)
KAVRO_NQLERP_VEC3(EaseOutSine)
KAVRO_NQLERP_VEC3(EaseInOutSine)
KAVRO_NQLERP_VEC3(EaseInExpo)
KAVRO_NQLERP_VEC3(EaseOutExpo)
KAVRO_NQLERP_VEC3(EaseInOutExpo)
KAVRO_NQLERP_VEC3(EaseInCirc)
KAVRO_NQLERP_VEC3(EaseOutCirc)
KAVRO_NQLERP_VEC3(EaseInOutCirc)
KAVRO_NQLERP_VEC3(EaseInBounce)
KAVRO_NQLERP_VEC3(EaseOutBounce)
KAVRO_NQLERP_VEC3(EaseInOutBounce)
#undef KAVRO_NQLERP_VEC3

#define KAVRO_NQLERP_VEC3_EXTRA(Name)                                                 \
  Vec3 NQLerp::Name(Vec3 a, Vec3 b, float t, float e, float d) {                      \
    return PerComponent(a, b, [&](float x, float y) { return Name(x, y, t, e, d); }); \
  }
KAVRO_NQLERP_VEC3_EXTRA(EaseInBack)
KAVRO_NQLERP_VEC3_EXTRA(EaseOutBack)
KAVRO_NQLERP_VEC3_EXTRA(EaseInOutBack)
#undef KAVRO_NQLERP_VEC3_EXTRA

#define KAVRO_NQLERP_VEC3_ELASTIC(Name)                                                  \
  Vec3 NQLerp::Name(Vec3 a, Vec3 b, float t, float m, float p, float d) {                \
    return PerComponent(a, b, [&](float x, float y) { return Name(x, y, t, m, p, d); }); \
  }
KAVRO_NQLERP_VEC3_ELASTIC(EaseInElastic)
KAVRO_NQLERP_VEC3_ELASTIC(EaseOutElastic)
KAVRO_NQLERP_VEC3_ELASTIC(EaseInOutElastic)
#undef KAVRO_NQLERP_VEC3_ELASTIC

}  // namespace pqutil
