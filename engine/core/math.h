// Small vector, colour and rotation types shared by every layer.
//
// Conventions: angles in the public API are degrees unless a name says otherwise; rotations follow
// the usual game-engine order for Euler angles (z first, then x, then y), so a rotation about the
// view axis alone is (0, 0, degrees).
#pragma once

#include <cmath>
#include <limits>

namespace engine {

inline constexpr float kPi = 3.14159265358979f;
// Multiply degrees by this to get radians: 90 becomes about 1.5708.
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  // Exact comparison of each component with no tolerance, so values that differ by rounding are
  // unequal and a NaN component makes a vector unequal even to itself.
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  // Avoids the square root; compare it with a squared distance, so (3, 4) gives 25 and is tested
  // against radius * radius.
  constexpr float sqrLength() const { return x * x + y * y; }
  Vec2 normalized() const {
    float l = length();
    // (3, 4) has length 5 and becomes (0.6, 0.8). A length of 1e-5 or less gives the zero vector
    // instead of a division by almost nothing, so callers cannot assume the result has length 1.
    return l > 1e-5f ? Vec2{x / l, y / l} : Vec2{};
  }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).length(); }
  bool finite() const { return std::isfinite(x) && std::isfinite(y); }
};
inline constexpr Vec2 operator*(float s, Vec2 v) {
  return v * s;
}

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vec2 can be passed wherever a Vec3 is expected and lands at z = 0.
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  Vec3 normalized() const {
    float l = length();
    // Same cut-off as Vec2: very short vectors come back as zero, without a direction.
    return l > 1e-5f ? Vec3{x / l, y / l, z / l} : Vec3{};
  }
  // Multiplies component by component: (1, 2, 3) and (2, 2, 2) give (2, 4, 6).
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of the arguments sets the sign: x cross y gives (0, 0, 1), and y cross x gives (0,
  // 0, -1).
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).length(); }
  // Does not clamp t, unlike the free Lerp for floats: t = 1.5 goes half the distance again past
  // b.
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  // One NaN or infinite component is enough to make this false.
  bool finite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
};
inline constexpr Vec3 operator*(float s, Vec3 v) {
  return v * s;
}

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vec4&) const = default;
};

// Linear colour with channels in [0, 1].
struct Color {
  // A default colour is opaque white, not transparent black.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // Blends alpha like the other channels and leaves t unclamped, so a t outside 0 to 1 can push
  // channels out of their range.
  static constexpr Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
  }
};

struct Quat {
  // The default w of 1 makes a default-constructed value the identity rotation.
  float x = 0, y = 0, z = 0, w = 1;
  // Compares components, so q and its negation are unequal although they stand for the same
  // rotation.
  constexpr bool operator==(const Quat&) const = default;
  static constexpr Quat Identity() { return {}; }
  // Rotation by Euler angles in degrees: z first, then x, then y.
  static Quat Euler(Vec3 degrees);
  static Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
  static Quat AngleAxis(float degrees, Vec3 axis);
  Vec3 eulerAngles() const;  // each in [0, 360)
  // Hamilton product, which depends on order: (1, 0, 0, 0) times (0, 1, 0, 0) gives z = 1, and
  // swapping them gives z = -1.
  Quat operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vec3 operator*(Vec3 v) const;
  // This is the conjugate, which equals the inverse only for a unit quaternion; normalize first if
  // the length may have drifted.
  Quat inverse() const { return {-x, -y, -z, w}; }
  Quat normalized() const;
};

// Needs lo <= hi. A NaN v fails both comparisons and is returned unchanged.
inline float Clamp(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}
inline int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
// Clamps t, so the result stops at the ends: Lerp(10, 20, 1.5) gives 20.
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
inline float MoveTowards(float cur, float target, float maxDelta) {
  // Returning the target itself prevents overshoot and lets callers test for arrival with ==: from
  // 9 towards 10 with a step of 3 gives 10, while from 0 it gives 3.
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}
// Rounds towards positive infinity, so -1.5 gives -1; the rounded value must fit an int.
inline int CeilToInt(float v) {
  return static_cast<int>(std::ceil(v));
}
// Rounds towards negative infinity, so -1.5 gives -2, where a plain cast would give -1.
inline int FloorToInt(float v) {
  return static_cast<int>(std::floor(v));
}
// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
inline int RoundToInt(float v) {
  return static_cast<int>(std::nearbyint(v));
}
inline float Repeat(float t, float length) {
  // Floor makes negative t wrap upwards: Repeat(-1, 3) is -1 + 3 = 2. The clamp absorbs rounding
  // errors, and a tiny negative t can round to length itself. Length must be positive.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Smallest positive normal float, as engines expose it for "almost zero" tests.
inline constexpr float kEpsilon = std::numeric_limits<float>::min();

}  // namespace engine
