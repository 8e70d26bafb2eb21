// The cut of one soil cell: the cutter path is subtracted from the cell's outline with Clipper and
// the result is split into the simple outlines that cells can hold. The game manager's cutHole
// calls CutHole for every cell its query hit, keeps pieces[0] in that cell (UpdateMesh), makes a
// new cell of every further piece, deactivates the cell when no piece is left, and spawns a sand
// burst of SandBurstAmount(removedArea) grains when that is above zero.
//
// Steps of CutHole:
// 1. Difference of the cell outline (subject) minus the cutter (clip), both closed, even-odd fill.
// 2. Clipper's polygon simplification with positive fill (strictly simple output: no
//    self-intersections, no touching vertices).
// 3. Holes opened: a cutter lying wholly inside a cell leaves the outline plus a hole, and a cell
//    keeps one simple outline, so such a polygon is cut into strips by vertical lines through its
//    holes (OpenHoles). Every strip touches each hole it overlaps from the side, so no strip has
//    a hole and the strips together cover exactly the holed polygon.
// 4. Every piece cleaned (CleanOutline) and made counter-clockwise; crumbs below kMinPieceArea
//    are dropped and count as removed soil.
// 5. Clipper rounds its intersections to whole path units, which now and then leaves a piece
//    that is not strictly simple (a vertex on a neighbouring edge, or edges crossing by a
//    fraction of a unit). Such a piece is shrunk by 1, 2 or 4 path units until its parts are
//    simple; the sliver shaved off counts as removed soil.
//
// Units: paths in path units (world × 100); areas in square world units.
// Failure handling: an empty or degenerate cell outline or cutter gives no crash; a Clipper error
// is logged and the cell keeps its outline, with nothing removed; so does a piece that no shrink
// makes simple (logged as a warning).
#pragma once

#include <polyclipping/clipper.hpp>

namespace Kavro::soil {

// Pieces smaller than this (square path units; 0.01 square world units) are crumbs not worth a
// cell of their own: too small to see, and the source of sliver colliders.
inline constexpr double kMinPieceArea = 100.0;

struct CutOutcome {
  // Simple, counter-clockwise outlines in Clipper's order (strips of a holed piece in left to
  // right order); the first stays in the cut cell, each further one becomes a new cell. Empty
  // when the cut took the whole cell.
  ClipperLib::Paths pieces;
  double areaBefore = 0;   // area of the cell's outline, square world units
  double removedArea = 0;  // areaBefore minus the area of every piece
  bool emptied() const { return pieces.empty(); }
};

// Subtracts `cutterPath` from the outline `cellPath`. A cutter that misses the cell leaves one
// piece equal to the cell's outline (perhaps starting at another point) and removes nothing.
CutOutcome CutHole(const ClipperLib::Path& cellPath, const ClipperLib::Path& cutterPath);

// Splits an outer outline with holes inside it into simple outlines that together cover the
// outer minus the holes, by vertical cuts through the holes. Holes narrower than 2 path units
// have no line through their inside and are filled. Without holes the result is {outer}.
ClipperLib::Paths OpenHoles(const ClipperLib::Path& outer, const ClipperLib::Paths& holes);

// Grains of the sand burst for `removedArea` square world units of soil:
// (int)(CeilToInt(removed × 0.2) × 0.7). So 7 gives 1 and 2.5 gives 0.
int SandBurstAmount(double removedArea);

}  // namespace Kavro::soil
