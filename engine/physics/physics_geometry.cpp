#include "engine/physics/physics_geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_geometry {
namespace {

constexpr float kSlop2 = b2_linearSlop * b2_linearSlop;
// A corner turning by less than this sine of its angle counts as straight.
constexpr float kMinTurnSine = 1.0e-4f;

float Cross(b2Vec2 a, b2Vec2 b) {
  return a.x * b.y - a.y * b.x;
}
float DistSq(b2Vec2 a, b2Vec2 b) {
  return b2DistanceSquared(a, b);
}

bool ValidPoint(b2Vec2 p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kMaxCoordinate &&
         std::fabs(p.y) <= kMaxCoordinate;
}

bool CheckPoints(const std::vector<b2Vec2>& in, std::string* why) {
  for (size_t i = 0; i < in.size(); ++i) {
    if (ValidPoint(in[i])) continue;
    if (why)
      *why = "point " + std::to_string(i) + " is not a finite coordinate within " +
             std::to_string(static_cast<int>(kMaxCoordinate)) + " of the origin";
    return false;
  }
  return true;
}

// The corner at b between edges a->b and b->c is convex (turns left) by a clear margin.
bool TurnsLeft(b2Vec2 a, b2Vec2 b, b2Vec2 c) {
  b2Vec2 e1 = b - a, e2 = c - b;
  return Cross(e1, e2) > kMinTurnSine * e1.Length() * e2.Length();
}

bool Straight(b2Vec2 a, b2Vec2 b, b2Vec2 c) {
  b2Vec2 e1 = b - a, e2 = c - b;
  return std::fabs(Cross(e1, e2)) <= kMinTurnSine * e1.Length() * e2.Length();
}

// Inside or on the boundary of the counter-clockwise triangle abc.
bool InTriangle(b2Vec2 p, b2Vec2 a, b2Vec2 b, b2Vec2 c) {
  return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

bool ConvexIndexRing(const std::vector<b2Vec2>& pts, const int* idx, int n) {
  for (int i = 0; i < n; ++i)
    if (!TurnsLeft(pts[idx[(i + n - 1) % n]], pts[idx[i]], pts[idx[(i + 1) % n]])) return false;
  return true;
}

struct IndexPiece {
  int count = 0;
  int idx[b2_maxPolygonVertices];
};

// Merges triangle (a, b, c) into a piece that has the edge b->a (the triangle's a->b reversed).
bool TryMerge(const std::vector<b2Vec2>& pts, IndexPiece& piece, int a, int b, int c) {
  if (piece.count >= b2_maxPolygonVertices) return false;
  for (int k = 0; k < piece.count; ++k) {
    if (piece.idx[k] != b || piece.idx[(k + 1) % piece.count] != a) continue;
    IndexPiece merged;
    merged.count = 0;
    for (int m = 0; m < piece.count; ++m) {
      merged.idx[merged.count++] = piece.idx[m];
      if (m == k) merged.idx[merged.count++] = c;
    }
    if (!ConvexIndexRing(pts, merged.idx, merged.count)) return false;
    piece = merged;
    return true;
  }
  return false;
}

}  // namespace

float SignedArea(const b2Vec2* v, int n) {
  if (n < 3) return 0;
  // Relative to the first vertex, so far-away outlines keep their precision.
  double sum = 0;
  for (int i = 1; i + 1 < n; ++i) sum += Cross(v[i] - v[0], v[i + 1] - v[0]);
  return static_cast<float>(sum * 0.5);
}

bool CleanClosedOutline(const std::vector<b2Vec2>& in, std::vector<b2Vec2>& out, std::string* why) {
  out.clear();
  if (!CheckPoints(in, why)) return false;
  // Weld runs of near-duplicate vertices.
  for (b2Vec2 p : in)
    if (out.empty() || DistSq(out.back(), p) >= kSlop2) out.push_back(p);
  while (out.size() > 1 && DistSq(out.back(), out.front()) < kSlop2) out.pop_back();
  // Drop corners that do not turn; removing one may make its neighbours weldable or straight.
  bool changed = true;
  while (changed && out.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < out.size() && out.size() >= 3;) {
      size_t n = out.size();
      b2Vec2 prev = out[(i + n - 1) % n], cur = out[i], next = out[(i + 1) % n];
      if (DistSq(prev, cur) < kSlop2 || Straight(prev, cur, next)) {
        out.erase(out.begin() + static_cast<long>(i));
        changed = true;
      } else {
        ++i;
      }
    }
  }
  if (out.size() < 3) {
    if (why) *why = "fewer than 3 distinct, non-collinear points";
    out.clear();
    return false;
  }
  float area = SignedArea(out.data(), static_cast<int>(out.size()));
  if (std::fabs(area) < kMinArea) {
    if (why) *why = "the outline encloses no area";
    out.clear();
    return false;
  }
  if (area < 0) std::reverse(out.begin(), out.end());
  return true;
}

bool CleanOpenLine(const std::vector<b2Vec2>& in, std::vector<b2Vec2>& out, std::string* why) {
  out.clear();
  if (!CheckPoints(in, why)) return false;
  for (b2Vec2 p : in)
    if (out.empty() || DistSq(out.back(), p) >= kSlop2) out.push_back(p);
  if (out.size() < 2) {
    if (why) *why = "fewer than 2 distinct points";
    out.clear();
    return false;
  }
  return true;
}

void ConvexPieces(const std::vector<b2Vec2>& outline, std::vector<ConvexPiece>& out) {
  out.clear();
  const int n = static_cast<int>(outline.size());
  if (n < 3) return;

  // Ear clipping over a ring of indices.
  thread_local std::vector<int> ring;
  thread_local std::vector<IndexPiece> pieces;
  ring.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) ring[static_cast<size_t>(i)] = i;
  pieces.clear();
  int misses = 0;
  size_t cur = 0;
  while (ring.size() >= 3 && misses < static_cast<int>(ring.size())) {
    size_t m = ring.size();
    int a = ring[(cur + m - 1) % m], b = ring[cur % m], c = ring[(cur + 1) % m];
    bool ear = TurnsLeft(outline[a], outline[b], outline[c]);
    for (size_t k = 0; ear && k < m; ++k) {
      int q = ring[k];
      if (q == a || q == b || q == c) continue;
      b2Vec2 p = outline[q];
      // A vertex repeated at a corner of a non-simple outline does not block the ear.
      if (DistSq(p, outline[a]) < kSlop2 || DistSq(p, outline[b]) < kSlop2 ||
          DistSq(p, outline[c]) < kSlop2)
        continue;
      if (InTriangle(p, outline[a], outline[b], outline[c])) ear = false;
    }
    if (!ear) {
      cur = (cur + 1) % m;
      ++misses;
      continue;
    }
    misses = 0;
    bool merged = false;
    for (auto it = pieces.rbegin(); it != pieces.rend() && !merged; ++it)
      merged = TryMerge(outline, *it, a, b, c) || TryMerge(outline, *it, b, c, a) ||
               TryMerge(outline, *it, c, a, b);
    if (!merged) {
      IndexPiece p;
      p.count = 3;
      p.idx[0] = a;
      p.idx[1] = b;
      p.idx[2] = c;
      pieces.push_back(p);
    }
    ring.erase(ring.begin() + static_cast<long>(cur % m));
    if (cur >= ring.size()) cur = 0;
  }

  for (const IndexPiece& ip : pieces) {
    ConvexPiece p;
    p.count = ip.count;
    for (int k = 0; k < ip.count; ++k) p.v[k] = outline[static_cast<size_t>(ip.idx[k])];
    if (IsValidConvexPiece(p)) out.push_back(p);
  }
}

bool IsValidConvexPiece(const ConvexPiece& p) {
  if (p.count < 3 || p.count > b2_maxPolygonVertices) return false;
  for (int i = 0; i < p.count; ++i) {
    if (!ValidPoint(p.v[i])) return false;
    if (DistSq(p.v[i], p.v[(i + 1) % p.count]) < kSlop2) return false;
    if (!TurnsLeft(p.v[(i + p.count - 1) % p.count], p.v[i], p.v[(i + 1) % p.count])) return false;
  }
  if (SignedArea(p.v, p.count) < kMinArea) return false;
  // Width across every edge: a sliver is thinner than the slop in some direction.
  for (int i = 0; i < p.count; ++i) {
    b2Vec2 a = p.v[i], e = p.v[(i + 1) % p.count] - a;
    float len = e.Length(), widest = 0;
    for (int k = 0; k < p.count; ++k) widest = std::max(widest, Cross(e, p.v[k] - a) / len);
    if (widest < b2_linearSlop) return false;
  }
  return true;
}

bool MakePolygonShape(const ConvexPiece& p, b2PolygonShape& shape) {
  if (!IsValidConvexPiece(p)) return false;
  b2PolygonShape s;
  s.Set(p.v, p.count);
  // Set rebuilds the hull itself; a different vertex count would mean it fell back to its box.
  if (s.m_count != p.count) return false;
  shape = s;
  return true;
}

bool PointInOutline(const std::vector<b2Vec2>& outline, b2Vec2 p) {
  bool inside = false;
  size_t n = outline.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    b2Vec2 a = outline[i], b = outline[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

}  // namespace engine::physics_geometry
