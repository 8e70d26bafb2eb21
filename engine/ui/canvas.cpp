/*
 * Works out the canvas scale, blending the width and height ratios as logarithms or taking the
 * smaller.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Canvas::ScaleFactorFor(int w, int h) const {
  if (!scaleWithScreen || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  const float lw = std::log2(static_cast<float>(std::max(w, 1)) / referenceResolution.x);
  const float lh = std::log2(static_cast<float>(std::max(h, 1)) / referenceResolution.y);
  if (expand) return std::exp2(std::min(lw, lh));
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // At ratios 2 and 0.5 with m 0.5, the logs 1 and -1 cancel to a factor of 1.
  return std::exp2(lw + (lh - lw) * m);
}

}  // namespace engine
