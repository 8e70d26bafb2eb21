#include "game/soil/cut_pipeline.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <exception>
#include <optional>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "game/soil/soil_path.h"

namespace Kavro::soil {

namespace {

ClipperLib::Path Rect(ClipperLib::cInt x0, ClipperLib::cInt y0, ClipperLib::cInt x1,
                      ClipperLib::cInt y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Vertical lines, each strictly inside some hole, so that every hole wider than 2 path units has
// at least one of them running through its inside. A hole already crossed by an earlier line
// needs none of its own, which keeps strips from coming out needlessly thin.
std::vector<ClipperLib::cInt> CutLines(const ClipperLib::Paths& holes) {
  std::vector<PathBounds> spans;
  for (const auto& h : holes) {
    const PathBounds b = BoundsOf(h);
    if (b.maxX - b.minX >= 2) spans.push_back(b);
  }
  std::sort(spans.begin(), spans.end(),
            [](const PathBounds& a, const PathBounds& b) { return a.maxX < b.maxX; });
  std::vector<ClipperLib::cInt> lines;
  for (const auto& b : spans) {
    const bool crossed = std::any_of(lines.begin(), lines.end(),
                                     [&](ClipperLib::cInt c) { return b.minX < c && c < b.maxX; });
    if (!crossed) lines.push_back(b.minX + (b.maxX - b.minX) / 2);
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Outer outlines with their holes, from a path list that may hold holes; every outer is opened.
ClipperLib::Paths OpenAllHoles(const ClipperLib::Paths& paths) {
  const bool anyHole =
      std::any_of(paths.begin(), paths.end(), [](const auto& p) { return PathArea(p) < 0; });
  if (!anyHole) return paths;

  ClipperLib::Clipper c;
  c.StrictlySimple(true);
  c.AddPaths(paths, ClipperLib::ptSubject, true);
  ClipperLib::PolyTree tree;
  c.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftPositive, ClipperLib::pftPositive);

  ClipperLib::Paths pieces;
  // Outers in tree order; islands inside holes come after the outers that hold them.
  std::deque<const ClipperLib::PolyNode*> outers(tree.Childs.begin(), tree.Childs.end());
  while (!outers.empty()) {
    const ClipperLib::PolyNode* node = outers.front();
    outers.pop_front();
    ClipperLib::Paths holes;
    for (const ClipperLib::PolyNode* hole : node->Childs) {
      holes.push_back(hole->Contour);
      outers.insert(outers.end(), hole->Childs.begin(), hole->Childs.end());
    }
    ClipperLib::Paths strips = OpenHoles(node->Contour, holes);
    pieces.insert(pieces.end(), strips.begin(), strips.end());
  }
  return pieces;
}

// Clipper rounds every intersection it finds to whole path units, and a rounded point can land
// on the far side of an edge that passes within a unit of it, so its output is now and then not
// strictly simple (a vertex on another edge, or two edges crossing by a fraction of a unit).
// Such a piece is shrunk by a path unit or two, which parts the edges that met, and tidied as
// any piece is. Soil only goes, never comes. Empty optional: no shrink gave simple outlines.
std::optional<ClipperLib::Paths> RepairPiece(const ClipperLib::Path& piece) {
  for (const double shrink : {1.0, 2.0, 4.0}) {
    ClipperLib::ClipperOffset offset;
    offset.AddPath(piece, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    ClipperLib::Paths shrunk;
    offset.Execute(shrunk, -shrink);
    ClipperLib::SimplifyPolygons(shrunk, ClipperLib::pftPositive);
    shrunk = OpenAllHoles(shrunk);
    ClipperLib::Paths out;
    bool simple = true;
    for (const auto& p : shrunk) {
      ClipperLib::Path part = CleanOutline(p);
      const double area = PathArea(part);
      if (std::fabs(area) < kMinPieceArea) continue;
      if (area < 0) ClipperLib::ReversePath(part);
      if (!IsStrictlySimple(part)) {
        simple = false;
        break;
      }
      out.push_back(std::move(part));
    }
    if (simple) return out;
  }
  return std::nullopt;
}

}  // namespace

ClipperLib::Paths OpenHoles(const ClipperLib::Path& outer, const ClipperLib::Paths& holes) {
  const std::vector<ClipperLib::cInt> lines = CutLines(holes);
  if (lines.empty()) return {outer};

  // Only the holes a line runs through are subtracted; narrower ones are left filled.
  ClipperLib::Paths subject{outer};
  for (const auto& h : holes) {
    const PathBounds b = BoundsOf(h);
    if (b.maxX - b.minX >= 2) subject.push_back(h);
  }

  const PathBounds ob = BoundsOf(outer);
  std::vector<ClipperLib::cInt> xs{ob.minX - 1};
  xs.insert(xs.end(), lines.begin(), lines.end());
  xs.push_back(ob.maxX + 1);

  ClipperLib::Paths pieces;
  for (size_t k = 0; k + 1 < xs.size(); ++k) {
    ClipperLib::Clipper c;
    c.StrictlySimple(true);
    c.AddPaths(subject, ClipperLib::ptSubject, true);
    c.AddPath(Rect(xs[k], ob.minY - 1, xs[k + 1], ob.maxY + 1), ClipperLib::ptClip, true);
    ClipperLib::Paths strip;
    c.Execute(ClipperLib::ctIntersection, strip, ClipperLib::pftEvenOdd, ClipperLib::pftNonZero);
    for (auto& p : strip) {
      if (PathArea(p) > 0) {
        pieces.push_back(std::move(p));
      } else {
        // Cannot happen for a line through a hole's inside; filling it is the safe way out.
        engine::Log::Warning("[GameManager] a hole of {} points survived the split; filled",
                             p.size());
      }
    }
  }
  return pieces;
}

CutOutcome CutHole(const ClipperLib::Path& cellPath, const ClipperLib::Path& cutterPath) {
  CutOutcome out;
  out.areaBefore = std::fabs(PathAreaWorld(cellPath));

  ClipperLib::Paths result;
  try {
    ClipperLib::Clipper c;
    c.AddPath(cellPath, ClipperLib::ptSubject, true);
    c.AddPath(cutterPath, ClipperLib::ptClip, true);
    c.Execute(ClipperLib::ctDifference, result, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    ClipperLib::SimplifyPolygons(result, ClipperLib::pftPositive);
    result = OpenAllHoles(result);
  } catch (const std::exception& e) {
    engine::Log::Error("[GameManager] cut of a cell of {} points failed: {}; cell kept",
                       cellPath.size(), e.what());
    ClipperLib::Path kept = CleanOutline(cellPath);
    if (!kept.empty()) out.pieces.push_back(std::move(kept));
    return out;
  }

  double remaining = 0;
  for (const auto& p : result) {
    ClipperLib::Path piece = CleanOutline(p);
    const double area = PathArea(piece);
    if (std::fabs(area) < kMinPieceArea) continue;
    if (area < 0) ClipperLib::ReversePath(piece);
    if (IsStrictlySimple(piece)) {
      remaining += std::fabs(area);
      out.pieces.push_back(std::move(piece));
      continue;
    }
    std::optional<ClipperLib::Paths> repaired = RepairPiece(piece);
    if (!repaired) {
      // Never seen; a cell that cannot hold the cut's outline is better left as it was.
      engine::Log::Warning(
          "[GameManager] cut of a cell of {} points left no simple outline; "
          "cell kept",
          cellPath.size());
      out.pieces.clear();
      ClipperLib::Path kept = CleanOutline(cellPath);
      if (PathArea(kept) < 0) ClipperLib::ReversePath(kept);
      if (!kept.empty()) out.pieces.push_back(std::move(kept));
      out.removedArea = 0;
      return out;
    }
    for (auto& part : *repaired) {
      remaining += PathArea(part);
      out.pieces.push_back(std::move(part));
    }
  }
  out.removedArea = out.areaBefore - remaining / (kPathScale * kPathScale);
  return out;
}

int SandBurstAmount(double removedArea) {
  if (!std::isfinite(removedArea)) return 0;
  // Far beyond any cell, and keeps the rounding below within int.
  const float removed = static_cast<float>(std::clamp(removedArea, -1e6, 1e6));
  return static_cast<int>(engine::CeilToInt(removed * 0.2f) * 0.7);
}

}  // namespace Kavro::soil
