/*
 * Builds quaternions from degrees, rotates vectors with them and turns them back into Euler
 * angles. Euler and eulerAngles share one axis order, so changing it in either means changing
 * both.
 */
#include "engine/core/math.h"

namespace engine {

Quat Quat::Euler(Vec3 d) {
  auto axis = [](float deg, float ax, float ay, float az) {
    float h = deg * kDeg2Rad * 0.5f, s = std::sin(h);
    return Quat{ax * s, ay * s, az * s, std::cos(h)};
  };
  // Applied to a vector as z, then x, then y.
  return axis(d.y, 0, 1, 0) * axis(d.x, 1, 0, 0) * axis(d.z, 0, 0, 1);
}

Quat Quat::AngleAxis(float degrees, Vec3 a) {
  Vec3 n = a.normalized();
  float h = degrees * kDeg2Rad * 0.5f, s = std::sin(h);
  return Quat{n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Vec3 Quat::operator*(Vec3 v) const {
  // v' = v + 2w(q x v) + 2 q x (q x v)
  Vec3 q{x, y, z};
  // Holds for unit quaternions only. A quarter turn about z on (1, 0, 0) gives t = (0, 1.414, 0),
  // then (1, 0, 0) + (0, 1, 0) + (-1, 0, 0) = (0, 1, 0).
  Vec3 t = Vec3::Cross(q, v) * 2.0f;
  return v + t * w + Vec3::Cross(q, t);
}

Quat Quat::normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  if (l < 1e-9f) return Identity();
  return {x / l, y / l, z / l, w / l};
}

Vec3 Quat::eulerAngles() const {
  // Inverse of Euler(): R = Ry * Rx * Rz.
  Quat q = normalized();
  float sinx = 2.0f * (q.w * q.x - q.y * q.z);
  // Rounding can push the sine just past 1, where asin returns NaN.
  sinx = Clamp(sinx, -1.0f, 1.0f);
  float ex, ey, ez;
  // Near x = ±90 degrees, y and z turn about the same axis, so z is fixed at 0 and y takes both:
  // Euler(90, 30, 10) reads back as (90, 20, 0).
  if (std::fabs(sinx) > 0.99999f) {
    ex = std::copysign(kPi / 2, sinx);
    ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    ez = 0;
  } else {
    ex = std::asin(sinx);
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  }
  auto wrap = [](float r) {
    float d = r * kRad2Deg;
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must read as 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

}  // namespace engine
