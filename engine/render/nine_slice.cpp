#include "engine/render/nine_slice.h"

#include <algorithm>

namespace engine {
namespace {

// Three spans along one axis: the low border, the middle, the high border.
struct Spans {
  float at[4];  // edges
};

Spans Split(float start, float length, float low, float high) {
  low = std::max(0.0f, low);
  high = std::max(0.0f, high);
  if (low + high > length && low + high > 0) {
    const float k = length / (low + high);
    low *= k;
    high *= k;
  }
  return {{start, start + low, start + length - high, start + length}};
}

}  // namespace

std::vector<NineSlicePatch> SliceNine(const Rect& box, const Rect& source,
                                      const SpriteBorder& border, float scale) {
  std::vector<NineSlicePatch> out;
  if (box.width <= 0 || box.height <= 0 || source.width <= 0 || source.height <= 0) return out;
  scale = std::max(0.0f, scale);
  const Spans tx = Split(source.x, source.width, border.left, border.right);
  const Spans ty = Split(source.y, source.height, border.bottom, border.top);
  // The screen borders are the texture's (after any shrinking) at the given scale; a picture
  // that is all border shares the box between its borders in their proportion instead.
  auto screen_spans = [scale](const Spans& t, float start, float length) {
    const float low = t.at[1] - t.at[0], high = t.at[3] - t.at[2];
    if (t.at[2] - t.at[1] <= 0 && low + high > 0)
      return Split(start, length, length * low / (low + high), length * high / (low + high));
    return Split(start, length, low * scale, high * scale);
  };
  const Spans sx = screen_spans(tx, box.x, box.width);
  const Spans sy = screen_spans(ty, box.y, box.height);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      const Rect screen{sx.at[col], sy.at[row], sx.at[col + 1] - sx.at[col],
                        sy.at[row + 1] - sy.at[row]};
      const Rect texture{tx.at[col], ty.at[row], tx.at[col + 1] - tx.at[col],
                         ty.at[row + 1] - ty.at[row]};
      if (screen.width <= 0 || screen.height <= 0 || texture.width <= 0 || texture.height <= 0)
        continue;
      out.push_back({screen, texture});
    }
  return out;
}

}  // namespace engine
