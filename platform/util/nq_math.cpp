#include "platform/util/nq_math.h"

#include <cmath>

namespace pqutil {

using engine::Vec2;
using engine::Vec3;

float NQMath::GetAngle(float dx, float dy, bool upIsZero) {
  float angle;
  if (dx == 0) {
    angle = dy > 0 ? 90.0f : 270.0f;
  } else {
    angle = std::atan(dy / dx) * engine::kRad2Deg;
    // atan only covers the right half plane; move the other quadrants round.
    if (dx < 0) {
      angle += 180;
    } else if (dy < 0) {
      angle += 360;
    }
  }
  return upIsZero ? 90 - angle : angle;
}

float NQMath::GetAngleY(Vec3 v, bool upIsZero) {
  return FixAngle(GetAngle(v.x, v.z, upIsZero));
}

float NQMath::FixAngle(float angle) {
  if (!std::isfinite(angle)) return angle;
  // fmod is exact, so this equals adding or removing 360 step by step, without the endless loop
  // that stepping would make of a huge angle.
  float r = std::fmod(angle, 360.0f);
  if (r > 180) r -= 360;
  if (r <= -180) r += 360;
  return r;
}

Vec2 NQMath::RotateVector(Vec2 v, float degrees) {
  float c = Cos(degrees);
  float s = Sin(degrees);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vec3 NQMath::RotateVector(Vec3 v, float degrees) {
  float c = Cos(degrees);
  float s = Sin(degrees);
  return {v.x * c - v.z * s, 0, v.x * s + v.z * c};
}

float NQMath::ProgressInIntervall(float value, float min, float max) {
  if (min == max) return 1;
  return engine::Clamp01((value - min) / (max - min));
}

float NQMath::Sin(float degrees) {
  return std::sin(degrees * engine::kDeg2Rad);
}

float NQMath::Cos(float degrees) {
  return std::cos(degrees * engine::kDeg2Rad);
}

Vec2 NQMath::ReflectVector2(Vec2 move, Vec2 normal) {
  Vec2 n = normal.normalized();
  return move - n * (2 * Vec2::Dot(move, n));
}

}  // namespace pqutil
