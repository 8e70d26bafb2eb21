// NQMath: the angle and vector helpers of the level objects (ball contact angles, particle tails,
// reflections) and of the animation code (progress of a value through an interval).
//
// Angles are degrees everywhere. GetAngle measures counter-clockwise from +x and answers in
// [0, 360); FixAngle and GetAngleY answer in (-180, 180]. The 3D forms work in the x-z plane
// (the ground plane of a 3D scene) and drop y.
#pragma once

#include "engine/core/math.h"

namespace pqutil {

class NQMath {
 public:
  // Direction of (dx, dy): 0 along +x, 90 along +y. A vertical or zero vector gives 90 when dy > 0
  // and 270 otherwise, so (0, 0) is 270. With `upIsZero` the result is 90 - angle, i.e. measured
  // clockwise from +y; it is not wrapped and may be negative.
  static float GetAngle(float dx, float dy, bool upIsZero);
  // GetAngle of (v.x, v.z), wrapped into (-180, 180].
  static float GetAngleY(engine::Vec3 v, bool upIsZero);
  // Adds or removes whole turns until the angle lies in (-180, 180]. Infinite or NaN input is
  // returned as it is.
  static float FixAngle(float angle);

  // Counter-clockwise rotation of a 2D vector.
  static engine::Vec2 RotateVector(engine::Vec2 v, float degrees);
  // Rotation in the x-z plane: (x cos - z sin, 0, x sin + z cos); y becomes 0.
  static engine::Vec3 RotateVector(engine::Vec3 v, float degrees);
  static engine::Vec2 Perpendicular(engine::Vec2 v) { return RotateVector(v, 90); }
  static engine::Vec3 Perpendicular(engine::Vec3 v) { return RotateVector(v, 90); }

  // Where `value` lies between min and max, clamped to [0, 1]; 1 for an empty interval.
  static float ProgressInIntervall(float value, float min, float max);

  static float Sin(float degrees);
  static float Cos(float degrees);

  // `move` mirrored on the line whose normal is `normal` (which need not be unit length). A zero
  // normal leaves `move` as it is.
  static engine::Vec2 ReflectVector2(engine::Vec2 move, engine::Vec2 normal);
};

}  // namespace pqutil
