#include "game/soil/cutter_shapes.h"

#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "game/soil/soil_path.h"

namespace Kavro::soil {

namespace {

constexpr double kPiD = std::numbers::pi;
// Three quarter turns as the cutter has always written it; the exact value would move the first
// point of the second half by a rounding step.
constexpr double kThreeQuarterTurn = 4.712389;

bool ValidRadius(float radius) {
  return std::isfinite(radius) && radius >= 0.0f && radius <= kMaxCutterRadius;
}

// Centre (already in path units, double) plus a float offset, truncated toward zero. The sum is
// taken in double so that an offset of a few millionths below a whole number still truncates
// down, as the conversion rule demands.
ClipperLib::IntPoint Offset(double cx, double cy, double radius, float angle) {
  const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
  const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
  return {TruncateToPathUnits(cx + radius * c), TruncateToPathUnits(cy + radius * s)};
}

}  // namespace

ClipperLib::Path GetCutterTouchPath(engine::Vec2 toPos, engine::Vec2 fromPos, float radius) {
  if (!toPos.finite() || !fromPos.finite() || !ValidRadius(radius)) {
    engine::Log::Warning("[GameManager] no cutter for the line ({}, {}) to ({}, {}), radius {}",
                         fromPos.x, fromPos.y, toPos.x, toPos.y, radius);
    return {};
  }
  const float a = std::atan2(toPos.y - fromPos.y, toPos.x - fromPos.x);
  const int n = static_cast<int>(radius) * 3 + 8;
  const double R = kPathScale * radius;
  const double fx = fromPos.x * kPathScale, fy = fromPos.y * kPathScale;
  const double tx = toPos.x * kPathScale, ty = toPos.y * kPathScale;

  ClipperLib::Path path;
  path.reserve(static_cast<size_t>(2 * n));
  for (int i = 0; i < n; ++i) {
    const auto theta = static_cast<float>(i * kPiD / n + a + kPiD / 2);
    path.push_back(Offset(fx, fy, R, theta));
  }
  for (int i = 0; i < n; ++i) {
    const auto theta = static_cast<float>(i * kPiD / n + a + kThreeQuarterTurn);
    path.push_back(Offset(tx, ty, R, theta));
  }
  return path;
}

ClipperLib::Path GetCutterBoxPath(engine::Vec2 pos, engine::Vec2 size, float angleDegrees) {
  if (!pos.finite() || !size.finite() || !std::isfinite(angleDegrees)) {
    engine::Log::Warning("[GameManager] no box cutter at ({}, {}), size ({}, {}), angle {}", pos.x,
                         pos.y, size.x, size.y, angleDegrees);
    return {};
  }
  const float e = size.x / 2.0f, f = size.y / 2.0f;
  const float rad = angleDegrees * (engine::kPi / 180.0f);
  const float c = std::cos(rad), s = std::sin(rad);
  const engine::Vec2 corners[4] = {{e, f}, {-e, f}, {-e, -f}, {e, -f}};
  ClipperLib::Path path;
  path.reserve(4);
  for (const auto& k : corners) {
    const engine::Vec2 p = pos + engine::Vec2{c * k.x - s * k.y, s * k.x + c * k.y};
    path.push_back(ToPathPoint(p.x, p.y));
  }
  return path;
}

ClipperLib::Path GetCutterExplosionPath(engine::Vec2 fromPos, float outerRadius,
                                        float innerRadius) {
  // A negative inner radius would put every inner point across the centre, so each spike crosses
  // nearly every other and Clipper's work grows with the square of the crossings: refused like
  // any negative radius.
  if (!fromPos.finite() || !ValidRadius(outerRadius) || !ValidRadius(innerRadius)) {
    engine::Log::Warning("[GameManager] no explosion cutter at ({}, {}), radii {} and {}",
                         fromPos.x, fromPos.y, outerRadius, innerRadius);
    return {};
  }
  const int n = static_cast<int>(outerRadius) * 2 + 12;
  const double cx = fromPos.x * kPathScale, cy = fromPos.y * kPathScale;
  ClipperLib::Path path;
  path.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const auto theta = static_cast<float>(i * 2.0 * kPiD / n + kPiD / 2);
    const double r = kPathScale * ((i % 2 == 1) ? innerRadius : outerRadius);
    path.push_back(Offset(cx, cy, r, theta));
  }
  return path;
}

}  // namespace Kavro::soil
