#include "engine/ui/rect_transform.h"

namespace engine {

bool RectTransform::Contains(Vec2 p) const {
  const Rect& r = screen_rect_;
  return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.width && p.y <= r.y + r.height;
}

Rect PlaceRect(const Rect& parent, const RectTransform& rt, Vec2 scale, Vec2 own_scale) {
  // The anchors' box inside the parent.
  const float ax0 = parent.x + parent.width * rt.anchorMin.x;
  const float ay0 = parent.y + parent.height * rt.anchorMin.y;
  const float ax1 = parent.x + parent.width * rt.anchorMax.x;
  const float ay1 = parent.y + parent.height * rt.anchorMax.y;
  // Unscaled size, then the pivot's place: anchor reference point plus the offset.
  float w = (ax1 - ax0) + rt.sizeDelta.x * scale.x;
  float h = (ay1 - ay0) + rt.sizeDelta.y * scale.y;
  const float px = ax0 + (ax1 - ax0) * rt.pivot.x + rt.anchoredPosition.x * scale.x;
  const float py = ay0 + (ay1 - ay0) * rt.pivot.y + rt.anchoredPosition.y * scale.y;
  // The object's own scale acts about the pivot.
  w *= own_scale.x;
  h *= own_scale.y;
  return {px - w * rt.pivot.x, py - h * rt.pivot.y, w, h};
}

}  // namespace engine
