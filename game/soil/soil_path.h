// Path units and outline hygiene shared by the soil cells, the cutter shapes and the cut pipeline.
//
// Soil outlines and cutter paths are Clipper integer paths in path units: one world unit is
// kPathScale (100) path units. World values become path units by truncation toward zero, so
// -12.345 world units is -1234 path units, never -1235.
//
// Every function here is pure and safe on any input: non-finite values, empty or degenerate
// paths never crash; they give an empty result and, where the input was plainly bad, a warning.
#pragma once

#include <polyclipping/clipper.hpp>

#include <vector>

#include "engine/core/math.h"

namespace Kavro::soil {

// Path units per world unit (the game manager's and the cell's `scale`).
inline constexpr double kPathScale = 100.0;

// Path coordinates are kept within Clipper's 32-bit range, where it uses its fast integer
// arithmetic; that is over ten million world units, far beyond any level.
inline constexpr ClipperLib::cInt kMaxPathCoord = 0x3FFFFFFF;

// World value (already multiplied by kPathScale) to path units, truncated toward zero and clamped
// to ±kMaxPathCoord. A non-finite value gives 0; callers that can see one check it first.
ClipperLib::cInt TruncateToPathUnits(double scaledValue);

// A world point to path units: (x × 100, y × 100), each truncated toward zero.
ClipperLib::IntPoint ToPathPoint(double worldX, double worldY);

// Path point to world units: (X × 0.01, Y × 0.01) as floats.
engine::Vec2 ToWorld(const ClipperLib::IntPoint& p);
std::vector<engine::Vec2> ToWorld(const ClipperLib::Path& path);

// Signed area in square path units (positive for counter-clockwise outlines, y up).
double PathArea(const ClipperLib::Path& path);
// Signed area in square world units.
double PathAreaWorld(const ClipperLib::Path& path);

// The outline with repeated points (consecutive, including last-to-first), points on a straight
// line between their neighbours and back-tracking spikes removed; orientation is kept. Returns an
// empty path when fewer than three points remain or the area is zero. Runs in O(n) passes of
// O(n), so it always ends.
ClipperLib::Path CleanOutline(const ClipperLib::Path& path);

// True when the closed outline has at least three points, no repeated point, and no two edges
// that cross or touch other than neighbours at their shared point: the strictly simple outlines
// that a cell may hold. Exact integer arithmetic; O(n^2), for checks and tools rather than every
// frame.
bool IsStrictlySimple(const ClipperLib::Path& path);

// True when the two closed outlines share any point: one holds a vertex of the other, or two of
// their edges meet. Bounds are compared first, so far-apart outlines cost O(n + m).
bool OutlinesOverlap(const ClipperLib::Path& a, const ClipperLib::Path& b);

// Axis-aligned bounds of a path in path units; all zero for an empty path.
struct PathBounds {
  ClipperLib::cInt minX = 0, minY = 0, maxX = 0, maxY = 0;
};
PathBounds BoundsOf(const ClipperLib::Path& path);

}  // namespace Kavro::soil
