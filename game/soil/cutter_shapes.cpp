#include "game/soil/cutter_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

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

namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;

// Whether the segment pq shares any point with the closed box b. Exact: path coordinates stay
// within ±2^30, so every product below fits in 64 bits.
bool SegmentMeetsBox(const IntPoint& p, const IntPoint& q, const PathBounds& b) {
  if (std::max(p.X, q.X) < b.minX || std::min(p.X, q.X) > b.maxX || std::max(p.Y, q.Y) < b.minY ||
      std::min(p.Y, q.Y) > b.maxY)
    return false;
  // The bounds overlap; the segment misses the box only if all four corners lie strictly on
  // one side of its line.
  const cInt dx = q.X - p.X, dy = q.Y - p.Y;
  const auto side = [&](cInt x, cInt y) {
    const cInt c = dx * (y - p.Y) - dy * (x - p.X);
    return (c > 0) - (c < 0);
  };
  const int s0 = side(b.minX, b.minY), s1 = side(b.maxX, b.minY), s2 = side(b.maxX, b.maxY),
            s3 = side(b.minX, b.maxY);
  return !((s0 > 0 && s1 > 0 && s2 > 0 && s3 > 0) || (s0 < 0 && s1 < 0 && s2 < 0 && s3 < 0));
}

}  // namespace

ClipperLib::Path ConvexCutterNear(const ClipperLib::Path& cutter, const PathBounds& cell) {
  const size_t n = cutter.size();
  // A box has nothing to shed.
  if (n < 8) return cutter;
  const PathBounds near{cell.minX - kNearMargin, cell.minY - kNearMargin, cell.maxX + kNearMargin,
                        cell.maxY + kNearMargin};
  thread_local std::vector<char> keep;
  keep.assign(n, 0);
  bool anyNear = false;
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    if (SegmentMeetsBox(cutter[i], cutter[j], near)) {
      keep[i] = keep[j] = 1;
      anyNear = true;
    }
    // Clipper sweeps upward and rounds each crossing it finds inside the band between two
    // vertex heights, so every point at the cell's heights stays for the cell's crossings to
    // come out the same.
    if (cutter[i].Y >= near.minY && cutter[i].Y <= near.maxY) keep[i] = 1;
  }
  if (!anyNear) {
    // No edge near: the cutter holds the whole box, and then the box itself cuts the same, or
    // misses it.
    const IntPoint centre{near.minX + (near.maxX - near.minX) / 2,
                          near.minY + (near.maxY - near.minY) / 2};
    if (ClipperLib::PointInPolygon(centre, cutter) == 0) return cutter;
    return {{near.minX, near.minY},
            {near.maxX, near.minY},
            {near.maxX, near.maxY},
            {near.minX, near.maxY}};
  }

  // Walk the cutter from the start of a run of kept points. Each gap of dropped points is
  // bridged by chords, each to the farthest point of the gap it can reach without meeting the
  // box; a chord between neighbours is the cutter's own far edge, so the walk always moves on.
  size_t first = 0;
  while (first < n && !(keep[first] && !keep[(first + n - 1) % n])) ++first;
  if (first == n) return cutter;
  ClipperLib::Path part;
  part.reserve(n);
  size_t at = first;
  do {
    part.push_back(cutter[at]);
    size_t next = (at + 1) % n;
    if (!keep[next]) {
      size_t end = next;
      while (!keep[end]) end = (end + 1) % n;
      // Farthest first, from the gap's end back towards `at`.
      const size_t span = (end + n - at) % n;
      size_t step = span;
      while (step > 1 && SegmentMeetsBox(cutter[at], cutter[(at + step) % n], near)) --step;
      next = (at + step) % n;
    }
    at = next;
  } while (at != first);
  if (part.size() + 2 >= n || part.size() < 3) return cutter;
  return part;
}

}  // namespace Kavro::soil
