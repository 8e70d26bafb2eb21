#include "game/soil/soil_path.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Kavro::soil {

namespace {

__extension__ typedef __int128 Wide;

// Twice the signed area of (a, b, c); exact for any 64-bit coordinates.
Wide Cross(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b,
           const ClipperLib::IntPoint& c) {
  return static_cast<Wide>(b.X - a.X) * (c.Y - a.Y) - static_cast<Wide>(b.Y - a.Y) * (c.X - a.X);
}

int Sign(Wide v) {
  return (v > 0) - (v < 0);
}

bool OnSegment(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b,
               const ClipperLib::IntPoint& p) {
  return std::min(a.X, b.X) <= p.X && p.X <= std::max(a.X, b.X) && std::min(a.Y, b.Y) <= p.Y &&
         p.Y <= std::max(a.Y, b.Y);
}

// Closed segments ab and cd share at least one point.
bool SegmentsMeet(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b,
                  const ClipperLib::IntPoint& c, const ClipperLib::IntPoint& d) {
  const int d1 = Sign(Cross(a, b, c)), d2 = Sign(Cross(a, b, d));
  const int d3 = Sign(Cross(c, d, a)), d4 = Sign(Cross(c, d, b));
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  return (d1 == 0 && OnSegment(a, b, c)) || (d2 == 0 && OnSegment(a, b, d)) ||
         (d3 == 0 && OnSegment(c, d, a)) || (d4 == 0 && OnSegment(c, d, b));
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

bool IsStrictlySimple(const ClipperLib::Path& path) {
  const size_t n = path.size();
  if (n < 3) return false;
  for (size_t i = 0; i < n; ++i)
    if (path[i] == path[(i + 1) % n]) return false;
  // Edges in order of their low end along the outline's longer side: a pair can only meet when
  // their ranges there overlap, so each edge is tested against the few that start before it
  // ends. Pieces of opened holes are tall narrow strips, where ranges across would nearly all
  // overlap. The cut pipeline asks this of every piece it makes.
  const PathBounds box = BoundsOf(path);
  const bool alongY = box.maxY - box.minY > box.maxX - box.minX;
  struct Span {
    ClipperLib::cInt lo, hi;  // along the sweep
    ClipperLib::cInt across0, across1;
    size_t edge;
  };
  thread_local std::vector<Span> spans;
  spans.resize(n);
  for (size_t e = 0; e < n; ++e) {
    const auto& p = path[e];
    const auto& q = path[(e + 1) % n];
    const ClipperLib::cInt u0 = alongY ? p.Y : p.X, u1 = alongY ? q.Y : q.X;
    const ClipperLib::cInt v0 = alongY ? p.X : p.Y, v1 = alongY ? q.X : q.Y;
    spans[e] = {std::min(u0, u1), std::max(u0, u1), std::min(v0, v1), std::max(v0, v1), e};
  }
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
    return a.lo < b.lo || (a.lo == b.lo && a.edge < b.edge);
  });
  for (size_t k = 0; k < n; ++k) {
    const Span& sk = spans[k];
    for (size_t m = k + 1; m < n && spans[m].lo <= sk.hi; ++m) {
      const Span& sm = spans[m];
      if (std::max(sk.across0, sm.across0) > std::min(sk.across1, sm.across1)) continue;
      const size_t i = std::min(sk.edge, sm.edge), j = std::max(sk.edge, sm.edge);
      const auto& a = path[i];
      const auto& b = path[(i + 1) % n];
      const auto& c = path[j];
      const auto& d = path[(j + 1) % n];
      const bool next = j == i + 1;
      const bool prev = i == 0 && j == n - 1;
      if (next || prev) {
        // Neighbours share one end; they may not fold back over each other.
        const auto& shared = next ? b : a;
        const auto& far1 = next ? a : b;
        const auto& far2 = next ? d : c;
        if (n > 3 && Cross(far1, shared, far2) == 0 &&
            (OnSegment(far1, shared, far2) || OnSegment(shared, far2, far1))) {
          return false;
        }
        if (n == 3 && Cross(far1, shared, far2) == 0) return false;
        continue;
      }
      if (SegmentsMeet(a, b, c, d)) return false;
    }
  }
  return true;
}

bool OutlinesOverlap(const ClipperLib::Path& a, const ClipperLib::Path& b) {
  if (a.size() < 3 || b.size() < 3) return false;
  const PathBounds ba = BoundsOf(a), bb = BoundsOf(b);
  if (ba.maxX < bb.minX || bb.maxX < ba.minX || ba.maxY < bb.minY || bb.maxY < ba.minY) {
    return false;
  }
  if (ClipperLib::PointInPolygon(a.front(), b) != 0) return true;
  if (ClipperLib::PointInPolygon(b.front(), a) != 0) return true;
  // Two edges can only meet inside both outlines' bounds, so edges whose own bounds miss that
  // common box are passed over: a cutter a finger wide against a cell's long outline tests only
  // the edges near where the two cross.
  const PathBounds common{std::max(ba.minX, bb.minX), std::max(ba.minY, bb.minY),
                          std::min(ba.maxX, bb.maxX), std::min(ba.maxY, bb.maxY)};
  const auto edgeBounds = [](const ClipperLib::IntPoint& p, const ClipperLib::IntPoint& q) {
    return PathBounds{std::min(p.X, q.X), std::min(p.Y, q.Y), std::max(p.X, q.X),
                      std::max(p.Y, q.Y)};
  };
  const auto meets = [](const PathBounds& e, const PathBounds& f) {
    return !(e.maxX < f.minX || f.maxX < e.minX || e.maxY < f.minY || f.maxY < e.minY);
  };
  thread_local std::vector<std::pair<size_t, PathBounds>> nearB;
  nearB.clear();
  for (size_t j = 0, m = b.size(); j < m; ++j) {
    const PathBounds e = edgeBounds(b[j], b[(j + 1) % m]);
    if (meets(e, common)) nearB.emplace_back(j, e);
  }
  for (size_t i = 0, n = a.size(); i < n && !nearB.empty(); ++i) {
    const auto& p = a[i];
    const auto& q = a[(i + 1) % n];
    const PathBounds e = edgeBounds(p, q);
    if (!meets(e, common)) continue;
    for (const auto& [j, f] : nearB) {
      if (meets(e, f) && SegmentsMeet(p, q, b[j], b[(j + 1) % b.size()])) return true;
    }
  }
  return false;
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
