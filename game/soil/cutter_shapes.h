// The cutter shapes that digging subtracts from the soil cells: the rounded line under the finger
// (also the round hole of bombs and level set-up), the rotated box of bumpers and the star of
// explosions. The game manager's GetCutter*Path operations are these functions.
//
// Input positions, sizes and radii are world units; the paths come back in path units (world ×
// 100, truncated toward zero: -12.345 becomes -1234), counter-clockwise, ready for Clipper. A
// non-finite input, a negative radius or a radius beyond kMaxCutterRadius gives an empty path and
// a warning; an empty cutter cuts nothing.
#pragma once

#include <polyclipping/clipper.hpp>

#include "engine/core/math.h"
#include "game/soil/soil_path.h"

namespace Kavro::soil {

// Large enough for any explosion a level can hold; it caps the point count of a cutter.
inline constexpr float kMaxCutterRadius = 1000.0f;

// A capsule of radius `radius` from fromPos to toPos, n = (int)radius × 3 + 8 points per half
// circle (17 for the finger's 3.0): first the half around fromPos starting a quarter turn left of
// the direction of travel, then the half around toPos starting a quarter turn right of it; each
// half stops one step short of a half turn. Equal positions give a circle of 2n points.
ClipperLib::Path GetCutterTouchPath(engine::Vec2 toPos, engine::Vec2 fromPos, float radius);

// A size.x × size.y rectangle centred on pos, rotated by `angleDegrees`, corners in the order
// (+x, +y), (-x, +y), (-x, -y), (+x, -y) of the unrotated box.
ClipperLib::Path GetCutterBoxPath(engine::Vec2 pos, engine::Vec2 size, float angleDegrees);

// A star of n = (int)outerRadius × 2 + 12 points around fromPos, starting straight up, with even
// points at outerRadius and odd ones at innerRadius. Either radius negative: empty.
ClipperLib::Path GetCutterExplosionPath(engine::Vec2 fromPos, float outerRadius, float innerRadius);

// The part of a convex cutter (a capsule, a round hole, a box) that can reach the box `cell`
// (path units): every edge that comes within kNearMargin of the box, the rest of the cutter
// replaced by chords that stay clear of it. The cutter and this part overlap the box in exactly
// the same edges, so a cell inside the box keeps exactly the same soil cut by either; a capsule
// a finger wide that crosses many cells hands each only the few edges near it, and a cell it
// covers whole only the box. Gives the whole cutter when a chord would cross the box or when
// little would be saved.
ClipperLib::Path ConvexCutterNear(const ClipperLib::Path& cutter, const PathBounds& cell);
inline constexpr ClipperLib::cInt kNearMargin = 4;

}  // namespace Kavro::soil
