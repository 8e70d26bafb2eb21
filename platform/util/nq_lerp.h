// NQLerp: the easing curves behind every timed animation of the game (scale pops, fades, scroll
// glides, plate bounces). Robert Penner's easing equations, written in the form
//   Ease(a, b, t, d): the value at elapsed time `t` of a move from `a` to `b` lasting `d`,
// with change c = b - a and tau = t / d. Times are in whatever unit the caller steps them in
// (seconds as a rule); only the ratio t / d matters.
//
// Contract:
// - `d` must be positive; every curve divides by it.
// - Only LinearTween clamps `t` into [0, d]. The other curves extrapolate for t outside [0, d]
//   (EaseInQuad(0, 10, 15, 10) is 22.5), and the circular ones give NaN there, so callers step
//   `elapsed` with a min(d, ...) as they all do.
// - The exponential curves have no special case at the ends: EaseInExpo at t = 0 is a + c / 1024.
// - Each float curve has a Vec3 form that applies the same formula to every component. Four
//   curves also have a colour form, each with its own rule for alpha (see there).
#pragma once

#include "engine/core/math.h"

namespace pqutil {

class NQLerp {
 public:
  // Overshoot of the back curves that Penner uses by default (about 10 %).
  static constexpr float kBackOvershoot = 1.70158f;
  // Period value that asks the elastic curves for their default period of 0.3 * d (any period
  // that is not positive does the same).
  static constexpr float kDefaultPeriod = -1.0f;

  static float LinearTween(float a, float b, float t, float d);
  static engine::Vec3 LinearTween(engine::Vec3 a, engine::Vec3 b, float t, float d);
  // Red, green and blue move; alpha of the result is always 0.
  static engine::Color LinearTween(engine::Color a, engine::Color b, float t, float d);

  // The quadratic in-out curve under a shorter name; the colour form moves all four channels.
  static float EaseInOut(float a, float b, float t, float d);
  static engine::Vec3 EaseInOut(engine::Vec3 a, engine::Vec3 b, float t, float d);
  static engine::Color EaseInOut(engine::Color a, engine::Color b, float t, float d);

  static float EaseInQuad(float a, float b, float t, float d);
  static float EaseOutQuad(float a, float b, float t, float d);
  static float EaseInOutQuad(float a, float b, float t, float d);
  static engine::Vec3 EaseInQuad(engine::Vec3 a, engine::Vec3 b, float t, float d);
  static engine::Vec3 EaseOutQuad(engine::Vec3 a, engine::Vec3 b, float t, float d);
  static engine::Vec3 EaseInOutQuad(engine::Vec3 a, engine::Vec3 b, float t, float d);

  static float EaseInCubic(float a, float b, float t, float d);
  static float EaseOutCubic(float a, float b, float t, float d);
  static float EaseInOutCubic(float a, float b, float t, float d);
  static engine::Vec3 EaseInCubic(engine::Vec3 a, engine::Vec3 b, float t, float d);
  static engine::Vec3 EaseOutCubic(engine::Vec3 a, engine::Vec3 b, float t, float d);
  static engine::Vec3 EaseInOutCubic(engine::Vec3 a, engine::Vec3 b, float t, float d);
  // Red, green and blue move; the result keeps the start colour's alpha.
  static engine::Color EaseInCubic(engine::Color a, engine::Color b, float t, float d);
  // Red, green and blue move; alpha of the result is always 0.
  static engine::Color EaseOutCubic(engine::Color a, engine::Color b, float t, float d);

  static float EaseInQuart(float a, float b, float t, float d);
  static float EaseOutQuart(float a, float b, float t, float d);
  static float EaseInOutQuart(float a, float b, float t, float d);
  static engine::Vec3 EaseInQuart(engine::Vec3 a, engine::Vec3 b, float t, float d);
  static engine::Vec3 EaseOutQuart(engine::Vec3 a, engine::Vec3 b, float t, float d);
  static engine::Vec3 EaseInOutQuart(engine::Vec3 a, engine::Vec3 b, float t, float d);

  static float EaseInQuint(float a, float b, float t, float d);
  static float EaseOutQuint(float a, float b, float t, float d);
  static float EaseInOutQuint(float a, float b, float t, float d);
  static engine::Vec3 EaseInQuint(engine::Vec3 a, engine::Vec3 b, float t, float d);
  static engine::Vec3 EaseOutQuint(engine::Vec3 a, engine::Vec3 b, float t, float d);
  static engine::Vec3 EaseInOutQuint(engine::Vec3 a, engine::Vec3 b, float t, float d);

  static float EaseInSine(float a, float b, float t, float d);
  static float EaseOutSine(float a, float b, float t, float d);
  static float EaseInOutSine(float a, float b, float t, float d);
  static engine::Vec3 EaseInSine(engine::Vec3 a, engine::Vec3 b, float t, float d);
  static engine::Vec3 EaseOutSine(engine::Vec3 a, engine::Vec3 b, float t, float d);
  static engine::Vec3 EaseInOutSine(engine::Vec3 a, engine::Vec3 b, float t, float d);

  static float EaseInExpo(float a, float b, float t, float d);
  static float EaseOutExpo(float a, float b, float t, float d);
  static float EaseInOutExpo(float a, float b, float t, float d);
  static engine::Vec3 EaseInExpo(engine::Vec3 a, engine::Vec3 b, float t, float d);
  static engine::Vec3 EaseOutExpo(engine::Vec3 a, engine::Vec3 b, float t, float d);
  static engine::Vec3 EaseInOutExpo(engine::Vec3 a, engine::Vec3 b, float t, float d);

  static float EaseInCirc(float a, float b, float t, float d);
  static float EaseOutCirc(float a, float b, float t, float d);
  static float EaseInOutCirc(float a, float b, float t, float d);
  static engine::Vec3 EaseInCirc(engine::Vec3 a, engine::Vec3 b, float t, float d);
  static engine::Vec3 EaseOutCirc(engine::Vec3 a, engine::Vec3 b, float t, float d);
  static engine::Vec3 EaseInOutCirc(engine::Vec3 a, engine::Vec3 b, float t, float d);

  // Amplitude `m`, period `p` (kDefaultPeriod for 0.3 * d). t = 0 gives a and t = d gives b
  // exactly. An amplitude below |c| (or 0) is raised to c.
  static float EaseInElastic(float a, float b, float t, float m, float p, float d);
  static float EaseOutElastic(float a, float b, float t, float m, float p, float d);
  static float EaseInOutElastic(float a, float b, float t, float m, float p, float d);
  static engine::Vec3 EaseInElastic(engine::Vec3 a, engine::Vec3 b, float t, float m, float p,
                                    float d);
  static engine::Vec3 EaseOutElastic(engine::Vec3 a, engine::Vec3 b, float t, float m, float p,
                                     float d);
  static engine::Vec3 EaseInOutElastic(engine::Vec3 a, engine::Vec3 b, float t, float m, float p,
                                       float d);

  // Overshoot `s` (kBackOvershoot for Penner's usual curve, 0 for none).
  static float EaseInBack(float a, float b, float t, float s, float d);
  static float EaseOutBack(float a, float b, float t, float s, float d);
  static float EaseInOutBack(float a, float b, float t, float s, float d);
  static engine::Vec3 EaseInBack(engine::Vec3 a, engine::Vec3 b, float t, float s, float d);
  static engine::Vec3 EaseOutBack(engine::Vec3 a, engine::Vec3 b, float t, float s, float d);
  static engine::Vec3 EaseInOutBack(engine::Vec3 a, engine::Vec3 b, float t, float s, float d);

  // Four parabolic hops that settle on b (break points 1/2.75, 2/2.75, 2.5/2.75).
  static float EaseInBounce(float a, float b, float t, float d);
  static float EaseOutBounce(float a, float b, float t, float d);
  static float EaseInOutBounce(float a, float b, float t, float d);
  static engine::Vec3 EaseInBounce(engine::Vec3 a, engine::Vec3 b, float t, float d);
  static engine::Vec3 EaseOutBounce(engine::Vec3 a, engine::Vec3 b, float t, float d);
  static engine::Vec3 EaseInOutBounce(engine::Vec3 a, engine::Vec3 b, float t, float d);

  // Channel by channel: r, g, b, a <-> x, y, z, w.
  static engine::Vec4 Color2Vector(engine::Color c) { return {c.r, c.g, c.b, c.a}; }
  static engine::Color Vector2Color(engine::Vec4 v) { return {v.x, v.y, v.z, v.w}; }
};

}  // namespace pqutil
