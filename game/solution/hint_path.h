// HintPath: where the hint drawing puts its dots and markers for one recorded dig, drawn from
// drag point `fromIndex` on. Pure geometry, so the drawing and its tests share it.
//
// The dig is first made dense (a point every 0.1 along each step longer than 0.01), then thinned
// to points between 2 and 3 world units apart (the spacing depends on the fraction of the dig's
// length: (total - 2 * floor(total / 2)) / 2 + 2). The last drag point closes the path unless it
// lies behind the final segment. Dots start at the thinned point that stands for `fromIndex`.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "game/solution/drag_pos.h"

namespace Kavro {

struct HintPath {
  std::vector<engine::Vec2> dense;
  std::vector<engine::Vec2> thinned;
  float total = 0;                       // length of the dig in world units
  float spacing = 0;                     // least distance between kept points
  std::vector<engine::Vec2> dots;        // thinned points from the one for fromIndex on
  std::vector<engine::Vec2> linePoints;  // drag points from fromIndex on
  engine::Vec2 start;                    // the start marker
  // The end marker (an arrow head) and its angle in degrees; none below three thinned points.
  std::optional<engine::Vec2> end;
  float endAngle = 0;

  // Nothing to draw when `fromIndex` names no drag point.
  static std::optional<HintPath> Build(const std::vector<DragPos>& dragList, int fromIndex);
};

}  // namespace Kavro
