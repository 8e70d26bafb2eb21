/*
 * Turns recorded drag points into the positions a hint drawing needs. The whole dig is made dense
 * and then thinned, whatever fromIndex is. The starting point is carried along as an index, first
 * into the dense path and then into the thinned one, where the dots begin.
 */
#include "game/solution/hint_path.h"

#include <algorithm>
#include <cmath>

namespace Kavro {

using engine::Vec2;

std::optional<HintPath> HintPath::Build(const std::vector<DragPos>& dragList, int fromIndex) {
  if (fromIndex < 0 || static_cast<size_t>(fromIndex) >= dragList.size()) return std::nullopt;
  HintPath h;

  // Dense path; `mark` follows the drag point the drawing starts from.
  h.dense.push_back(dragList[0].ToVector2());
  Vec2 prev = h.dense[0];
  int mark = -1;
  for (size_t k = 0; k < dragList.size(); ++k) {
    const Vec2 p = dragList[k].ToVector2();
    if (static_cast<int>(k) == fromIndex) mark = static_cast<int>(h.dense.size());
    const Vec2 d = p - prev;
    const float len = d.length();
    // A skipped point leaves prev alone, so several tiny steps add up until they pass 0.01.
    if (len > 0.01f) {
      const Vec2 unit = d / len;
      // A step of 2.57 gives 20, so points go in at 0.1 to 1.9 and then its end; a step under 1
      // adds only its end.
      const int steps = 10 * static_cast<int>(std::floor(len));
      for (int j = 1; j < steps; ++j)
        h.dense.push_back(prev + unit * (0.1f * static_cast<float>(j)));
      h.total += len;
      h.dense.push_back(p);
      prev = p;
    }
  }

  // Thinned path.
  const float half = std::floor(h.total / 2.0f);
  // A total of 7 gives half 3 and spacing 2.5; a total of 6 gives 2.
  h.spacing = (h.total - 2.0f * half) / 2.0f + 2.0f;
  h.thinned.push_back(h.dense[0]);
  int thinnedMark = mark;
  for (size_t m = 0; m + 1 < h.dense.size(); ++m) {
    // Taken before the push below, so it names the first point kept at or after the mark.
    if (static_cast<int>(m) == mark) thinnedMark = static_cast<int>(h.thinned.size());
    if (Vec2::Distance(h.dense[m], h.thinned.back()) > h.spacing) h.thinned.push_back(h.dense[m]);
  }

  // The last drag point closes the path unless it lies behind the final segment.
  const Vec2 last = dragList.back().ToVector2();
  bool append = true;
  if (h.thinned.size() >= 2) {
    const Vec2 a = h.thinned[h.thinned.size() - 2];
    const Vec2 b = h.thinned.back();
    // A negative product means the last point turns back against the final segment.
    append = Vec2::Dot(b - a, last - b) >= 0;
  }
  if (append) h.thinned.push_back(last);

  h.start = dragList[static_cast<size_t>(fromIndex)].ToVector2();
  if (h.thinned.size() >= 3) {
    const Vec2 a = h.thinned[h.thinned.size() - 2];
    const Vec2 b = h.thinned.back();
    h.end = b;
    h.endAngle = std::atan2(b.y - a.y, b.x - a.x) * 57.29578f;
  }
  for (size_t m = static_cast<size_t>(std::max(thinnedMark, 0)); m < h.thinned.size(); ++m)
    h.dots.push_back(h.thinned[m]);
  for (size_t k = static_cast<size_t>(fromIndex); k < dragList.size(); ++k)
    h.linePoints.push_back(dragList[k].ToVector2());
  return h;
}

}  // namespace Kavro
