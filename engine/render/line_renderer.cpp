/*
 * Keeps a polyline's points behind index-checked access and lists its settings for FieldIO. The
 * point count is set first, and then points are written by index.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

void LineRenderer::SetPositionCount(int n) {
  // The clamp comes before the cast: -1 cast straight to size_t would become a huge number, and
  // resize would throw.
  positions_.resize(static_cast<size_t>(std::max(0, n)));
}

void LineRenderer::SetPosition(int index, Vec3 p) {
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer on '{}': SetPosition({}) with {} positions; set positionCount first",
               name(), index, positionCount());
    return;
  }
  positions_[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {};
  return positions_[static_cast<size_t>(index)];
}

void LineRenderer::Fields(FieldIO& io) {
  Renderer::Fields(io);
  io("positions", positions_, kWorldSpan)("startWidth", startWidth, kWorldLength)(
      "endWidth", endWidth, kWorldLength)("widthMultiplier", widthMultiplier, Range{0.0f, 1e4f})(
      "startColor", startColor)("endColor", endColor)("useWorldSpace", useWorldSpace)("loop", loop);
}

}  // namespace engine
