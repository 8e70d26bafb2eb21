// Geometry handed to Box2D: outlines cleaned and split so that Box2D never sees a shape it would
// reject or silently replace (b2PolygonShape::Set falls back to a 2 x 2 box on bad input).
//
// Rules, in order:
//   1. Every coordinate must be finite and within kMaxCoordinate of the origin; otherwise the whole
//      outline is refused.
//   2. Consecutive vertices closer than b2_linearSlop are welded (the last and the first too).
//   3. Vertices where the outline does not turn (collinear runs, zero-width spikes) are dropped.
//   4. Fewer than 3 vertices left, or an area below kMinArea: refused.
//   5. Closed outlines come out counter-clockwise, so a chain loop's solid side faces outwards.
// Convex pieces for dynamic bodies are cut from the cleaned outline by ear clipping and merged
// back into convex polygons of at most b2_maxPolygonVertices; slivers (thinner than
// b2_linearSlop) are dropped.
//
// All functions reuse the caller's output vectors, so rebuilding a shape allocates nothing once
// the vectors have grown.
#pragma once

#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine::physics_geometry {

// Larger coordinates lose too much float precision for a b2_linearSlop weld to mean anything.
inline constexpr float kMaxCoordinate = 1.0e5f;
inline constexpr float kMinArea = b2_linearSlop * b2_linearSlop;

struct ConvexPiece {
  int count = 0;
  b2Vec2 v[b2_maxPolygonVertices];
};

// Steps 1 to 5 for a closed outline. On failure `out` is empty and `why` says what was wrong.
bool CleanClosedOutline(const std::vector<b2Vec2>& in, std::vector<b2Vec2>& out, std::string* why);

// Steps 1 and 2 for an open line (edge collider); at least 2 vertices must remain.
bool CleanOpenLine(const std::vector<b2Vec2>& in, std::vector<b2Vec2>& out, std::string* why);

// Splits a cleaned counter-clockwise outline into convex pieces. Parts of a self-intersecting
// outline that cannot be triangulated are left out.
void ConvexPieces(const std::vector<b2Vec2>& outline, std::vector<ConvexPiece>& out);

// A convex piece Box2D accepts as it stands: 3 to 8 vertices, counter-clockwise, strictly convex,
// edges longer than b2_linearSlop, not a sliver.
bool IsValidConvexPiece(const ConvexPiece& p);

// A polygon shape for a piece that passed IsValidConvexPiece; false (shape untouched) otherwise.
bool MakePolygonShape(const ConvexPiece& p, b2PolygonShape& shape);

float SignedArea(const b2Vec2* v, int n);
// Even-odd point in polygon.
bool PointInOutline(const std::vector<b2Vec2>& outline, b2Vec2 p);

}  // namespace engine::physics_geometry
