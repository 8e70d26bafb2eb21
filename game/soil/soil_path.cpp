#include "game/soil/soil_path.h"

#include <algorithm>
#include <cmath>

namespace Kavro::soil {

namespace {

__extension__ typedef __int128 Wide;

// Twice the signed area of (a, b, c); exact for any 64-bit coordinates.
Wide Cross(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b,
           const ClipperLib::IntPoint& c) {
  return static_cast<Wide>(b.X - a.X) * (c.Y - a.Y) - static_cast<Wide>(b.Y - a.Y) * (c.X - a.X);
}

}  // namespace

ClipperLib::cInt TruncateToPathUnits(double scaledValue) {
  if (!std::isfinite(scaledValue)) return 0;
  const double limit = static_cast<double>(kMaxPathCoord);
  // Clamping first keeps the cast defined; the cast itself truncates toward zero.
  return static_cast<ClipperLib::cInt>(std::clamp(scaledValue, -limit, limit));
}

ClipperLib::IntPoint ToPathPoint(double worldX, double worldY) {
  return {TruncateToPathUnits(worldX * kPathScale), TruncateToPathUnits(worldY * kPathScale)};
}

engine::Vec2 ToWorld(const ClipperLib::IntPoint& p) {
  return {static_cast<float>(p.X) * 0.01f, static_cast<float>(p.Y) * 0.01f};
}

std::vector<engine::Vec2> ToWorld(const ClipperLib::Path& path) {
  std::vector<engine::Vec2> out;
  out.reserve(path.size());
  for (const auto& p : path) out.push_back(ToWorld(p));
  return out;
}

double PathArea(const ClipperLib::Path& path) {
  if (path.size() < 3) return 0.0;
  // Summed exactly, so that areas of pieces compare without drift.
  Wide twice = 0;
  const ClipperLib::IntPoint* prev = &path.back();
  for (const auto& p : path) {
    twice += static_cast<Wide>(prev->X) * p.Y - static_cast<Wide>(p.X) * prev->Y;
    prev = &p;
  }
  return static_cast<double>(twice) * 0.5;
}

double PathAreaWorld(const ClipperLib::Path& path) {
  return PathArea(path) / (kPathScale * kPathScale);
}

ClipperLib::Path CleanOutline(const ClipperLib::Path& path) {
  ClipperLib::Path pts = path;
  // A point equal to its predecessor, on the line through its neighbours, or at the tip of a
  // spike has a zero cross product; removing it may expose another, so repeat until stable.
  bool changed = true;
  while (changed && pts.size() >= 3) {
    changed = false;
    ClipperLib::Path kept;
    kept.reserve(pts.size());
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
      const auto& prev = kept.empty() ? pts[n - 1] : kept.back();
      const auto& next = pts[(i + 1) % n];
      if (Cross(prev, pts[i], next) == 0) {
        changed = true;
        continue;
      }
      kept.push_back(pts[i]);
    }
    pts.swap(kept);
  }
  if (pts.size() < 3 || PathArea(pts) == 0.0) return {};
  return pts;
}

PathBounds BoundsOf(const ClipperLib::Path& path) {
  PathBounds b;
  if (path.empty()) return b;
  b.minX = b.maxX = path.front().X;
  b.minY = b.maxY = path.front().Y;
  for (const auto& p : path) {
    b.minX = std::min(b.minX, p.X);
    b.maxX = std::max(b.maxX, p.X);
    b.minY = std::min(b.minY, p.Y);
    b.maxY = std::max(b.maxY, p.Y);
  }
  return b;
}

}  // namespace Kavro::soil
