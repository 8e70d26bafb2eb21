// Mat4: a 4x4 float matrix for cameras and the front end's vertex transforms.
//
// Storage is column-major (m[col * 4 + row]), so data() can go to OpenGL as it is. Vectors are
// columns: (A * B) * v applies B first. Projections use the OpenGL clip convention: the view
// space looks down -z and clip z runs from -1 (near) to 1 (far).
#pragma once

#include "engine/core/math.h"

namespace engine {

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 Identity() { return {}; }
  static Mat4 Zero();
  static Mat4 Translate(Vec3 t);
  static Mat4 Rotate(Quat q);
  static Mat4 Scale(Vec3 s);
  // Translate(t) * Rotate(r) * Scale(s): scale first, then rotate, then move.
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  // Vertical field of view in degrees; aspect = width / height; 0 < near < far.
  static Mat4 Perspective(float fov_y_degrees, float aspect, float near_clip, float far_clip);
  static Mat4 Ortho(float left, float right, float bottom, float top, float near_clip,
                    float far_clip);

  float operator()(int row, int col) const { return m[col * 4 + row]; }
  float& operator()(int row, int col) { return m[col * 4 + row]; }
  const float* data() const { return m; }

  Mat4 operator*(const Mat4& o) const;
  Vec4 operator*(Vec4 v) const;
  bool operator==(const Mat4&) const = default;

  // A point through the full matrix, divided by the resulting w (projections). A w of zero (a
  // point on the camera plane) is replaced by the smallest normal float of the same sign, so the
  // result is huge but finite.
  Vec3 MultiplyPoint(Vec3 p) const;
  // A point through an affine matrix (the bottom row is ignored).
  Vec3 MultiplyPoint3x4(Vec3 p) const;
  // A direction: rotation and scale only.
  Vec3 MultiplyVector(Vec3 v) const;

  Mat4 transposed() const;
  float determinant() const;
  // The inverse; a singular matrix (determinant 0) has none and gives Zero().
  Mat4 inverse() const;
};

}  // namespace engine
