/*
 * Builds the 4x4 transforms and projections and applies them to points and directions. Most
 * builders start from the identity that a new Mat4 holds and overwrite only the entries they need;
 * the perspective matrix and the product start from Zero() instead. Entries go through
 * operator()(row, col), while the inversion code indexes the column-major array directly, so a
 * change of layout must reach both. Cofactors() feeds both determinant() and inverse().
 */
#include "engine/render/mat4.h"

#include <cmath>

namespace engine {

// A default Mat4 is the identity, so every entry has to be overwritten here.
Mat4 Mat4::Zero() {
  Mat4 z;
  for (float& v : z.m) v = 0;
  return z;
}

Mat4 Mat4::Translate(Vec3 t) {
  Mat4 r;
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  return r;
}

Mat4 Mat4::Rotate(Quat q) {
  // The formulas below hold only for a unit quaternion; another length would mix scale or shear
  // into the rotation.
  q = q.normalized();
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  Mat4 r;
  // For 90 degrees about z, z = w = 0.7071: this entry is 1 - 2 * 0.5 = 0, (0, 1) is -1 and (1, 0)
  // is 1, so the x axis turns onto y.
  r(0, 0) = 1 - 2 * (y * y + z * z);
  r(0, 1) = 2 * (x * y - w * z);
  r(0, 2) = 2 * (x * z + w * y);
  r(1, 0) = 2 * (x * y + w * z);
  r(1, 1) = 1 - 2 * (x * x + z * z);
  r(1, 2) = 2 * (y * z - w * x);
  r(2, 0) = 2 * (x * z - w * y);
  r(2, 1) = 2 * (y * z + w * x);
  r(2, 2) = 1 - 2 * (x * x + y * y);
  return r;
}

Mat4 Mat4::Scale(Vec3 s) {
  Mat4 r;
  r(0, 0) = s.x;
  r(1, 1) = s.y;
  r(2, 2) = s.z;
  return r;
}

// Gives the product of the three matrices without multiplying them. Scaling on the right
// multiplies whole columns of the rotation, so column 0 takes s.x, column 1 s.y and column 2 s.z.
// The translation is applied last in the product and so goes in unscaled.
Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
  Mat4 r = Rotate(q);
  for (int row = 0; row < 3; ++row) {
    r(row, 0) *= s.x;
    r(row, 1) *= s.y;
    r(row, 2) *= s.z;
  }
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  return r;
}

// With n = 1 and f = 3 the z row is (-2, -3). A point at z = -1 gives 2 - 3 = -1 over w = 1, which
// is -1; one at z = -3 gives 6 - 3 = 3 over w = 3, which is 1.
Mat4 Mat4::Perspective(float fov_y_degrees, float aspect, float n, float f) {
  const float cot = 1.0f / std::tan(fov_y_degrees * kDeg2Rad * 0.5f);
  // The identity would leave a 1 at (3, 3) and add it to w, which must be the view depth alone.
  Mat4 r = Zero();
  r(0, 0) = cot / aspect;
  r(1, 1) = cot;
  r(2, 2) = (f + n) / (n - f);
  r(2, 3) = 2 * f * n / (n - f);
  // Makes w = -z, the distance in front of the camera; the later division by w gives the
  // foreshortening.
  r(3, 2) = -1;
  return r;
}

// Maps each range linearly to -1..1: with l = 0 and rt = 10, x becomes 0.2 * x - 1. The bottom row
// stays that of the identity, so w remains 1. Each pair of limits must differ, since their
// difference is a divisor.
Mat4 Mat4::Ortho(float l, float rt, float b, float t, float n, float f) {
  Mat4 r;
  r(0, 0) = 2 / (rt - l);
  r(1, 1) = 2 / (t - b);
  r(2, 2) = -2 / (f - n);
  r(0, 3) = -(rt + l) / (rt - l);
  r(1, 3) = -(t + b) / (t - b);
  r(2, 3) = -(f + n) / (f - n);
  return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r = Zero();
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += (*this)(row, k) * o(k, c);
      r(row, c) = s;
    }
  return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
  const float in[4] = {v.x, v.y, v.z, v.w};
  float out[4];
  for (int row = 0; row < 4; ++row)
    out[row] = (*this)(row, 0) * in[0] + (*this)(row, 1) * in[1] + (*this)(row, 2) * in[2] +
               (*this)(row, 3) * in[3];
  return {out[0], out[1], out[2], out[3]};
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
  float w = r.w;
  // Keeps the divisor at least kEpsilon in size. Exact zero becomes positive, while a tiny
  // negative w keeps its sign, so the result does not flip to the other side.
  if (w == 0)
    w = kEpsilon;
  else if (std::fabs(w) < kEpsilon)
    w = std::copysign(kEpsilon, w);
  return {r.x / w, r.y / w, r.z / w};
}

// Skips the division by w, so it suits matrices from TRS() or Ortho() but not from Perspective().
Vec3 Mat4::MultiplyPoint3x4(Vec3 p) const {
  const Mat4& a = *this;
  return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
          a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
          a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Leaves out column 3, so translation has no effect. The result is not normalized: a scale changes
// its length.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
  const Mat4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

// For a pure rotation this is also the inverse.
Mat4 Mat4::transposed() const {
  Mat4 r;
  for (int row = 0; row < 4; ++row)
    for (int c = 0; c < 4; ++c) r(row, c) = (*this)(c, row);
  return r;
}

namespace {

// The adjugate by cofactors, in double precision so that camera matrices with far planes in the
// thousands still invert cleanly.
void Cofactors(const Mat4& a, double inv[16]) {
  double s[16];
  for (int i = 0; i < 16; ++i) s[i] = a.m[i];
  // inv uses the same column-major layout as the input, so dividing entry i by the determinant
  // gives entry i of the inverse.
  inv[0] = s[5] * s[10] * s[15] - s[5] * s[11] * s[14] - s[9] * s[6] * s[15] + s[9] * s[7] * s[14] +
           s[13] * s[6] * s[11] - s[13] * s[7] * s[10];
  inv[4] = -s[4] * s[10] * s[15] + s[4] * s[11] * s[14] + s[8] * s[6] * s[15] -
           s[8] * s[7] * s[14] - s[12] * s[6] * s[11] + s[12] * s[7] * s[10];
  inv[8] = s[4] * s[9] * s[15] - s[4] * s[11] * s[13] - s[8] * s[5] * s[15] + s[8] * s[7] * s[13] +
           s[12] * s[5] * s[11] - s[12] * s[7] * s[9];
  inv[12] = -s[4] * s[9] * s[14] + s[4] * s[10] * s[13] + s[8] * s[5] * s[14] -
            s[8] * s[6] * s[13] - s[12] * s[5] * s[10] + s[12] * s[6] * s[9];
  inv[1] = -s[1] * s[10] * s[15] + s[1] * s[11] * s[14] + s[9] * s[2] * s[15] -
           s[9] * s[3] * s[14] - s[13] * s[2] * s[11] + s[13] * s[3] * s[10];
  inv[5] = s[0] * s[10] * s[15] - s[0] * s[11] * s[14] - s[8] * s[2] * s[15] + s[8] * s[3] * s[14] +
           s[12] * s[2] * s[11] - s[12] * s[3] * s[10];
  inv[9] = -s[0] * s[9] * s[15] + s[0] * s[11] * s[13] + s[8] * s[1] * s[15] - s[8] * s[3] * s[13] -
           s[12] * s[1] * s[11] + s[12] * s[3] * s[9];
  inv[13] = s[0] * s[9] * s[14] - s[0] * s[10] * s[13] - s[8] * s[1] * s[14] + s[8] * s[2] * s[13] +
            s[12] * s[1] * s[10] - s[12] * s[2] * s[9];
  inv[2] = s[1] * s[6] * s[15] - s[1] * s[7] * s[14] - s[5] * s[2] * s[15] + s[5] * s[3] * s[14] +
           s[13] * s[2] * s[7] - s[13] * s[3] * s[6];
  inv[6] = -s[0] * s[6] * s[15] + s[0] * s[7] * s[14] + s[4] * s[2] * s[15] - s[4] * s[3] * s[14] -
           s[12] * s[2] * s[7] + s[12] * s[3] * s[6];
  inv[10] = s[0] * s[5] * s[15] - s[0] * s[7] * s[13] - s[4] * s[1] * s[15] + s[4] * s[3] * s[13] +
            s[12] * s[1] * s[7] - s[12] * s[3] * s[5];
  inv[14] = -s[0] * s[5] * s[14] + s[0] * s[6] * s[13] + s[4] * s[1] * s[14] - s[4] * s[2] * s[13] -
            s[12] * s[1] * s[6] + s[12] * s[2] * s[5];
  inv[3] = -s[1] * s[6] * s[11] + s[1] * s[7] * s[10] + s[5] * s[2] * s[11] - s[5] * s[3] * s[10] -
           s[9] * s[2] * s[7] + s[9] * s[3] * s[6];
  inv[7] = s[0] * s[6] * s[11] - s[0] * s[7] * s[10] - s[4] * s[2] * s[11] + s[4] * s[3] * s[10] +
           s[8] * s[2] * s[7] - s[8] * s[3] * s[6];
  inv[11] = -s[0] * s[5] * s[11] + s[0] * s[7] * s[9] + s[4] * s[1] * s[11] - s[4] * s[3] * s[9] -
            s[8] * s[1] * s[7] + s[8] * s[3] * s[5];
  inv[15] = s[0] * s[5] * s[10] - s[0] * s[6] * s[9] - s[4] * s[1] * s[10] + s[4] * s[2] * s[9] +
            s[8] * s[1] * s[6] - s[8] * s[2] * s[5];
}

}  // namespace

float Mat4::determinant() const {
  double inv[16];
  Cofactors(*this, inv);
  // Expands along the first column: m[0..3] times the first row of the adjugate, which lies at 0,
  // 4, 8 and 12. For Scale({2, 3, 4}) only 2 * 12 remains, giving 24.
  return static_cast<float>(m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12]);
}

Mat4 Mat4::inverse() const {
  double inv[16];
  Cofactors(*this, inv);
  // Kept in double instead of calling determinant(): a uniform scale of 1e-16 has determinant
  // 1e-48, which a float would round to 0.
  const double det = double(m[0]) * inv[0] + double(m[1]) * inv[4] + double(m[2]) * inv[8] +
                     double(m[3]) * inv[12];
  // Only an exact zero counts as singular, so nearly singular matrices are still inverted, with
  // large entries. Infinite or NaN input also ends here.
  if (det == 0 || !std::isfinite(det)) return Zero();
  Mat4 r;
  for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(inv[i] / det);
  return r;
}

}  // namespace engine
