/*
 * Moves the content by a drag, turning screen pixels into canvas units.
 */
#include "engine/ui/scroll_rect.h"

namespace engine {

void ScrollRect::OnDrag(const PointerEventData& e) {
  const float s = scale_ > 0 ? scale_ : 1;
  if (horizontal) offset.x += e.delta.x / s;
  if (vertical) offset.y += e.delta.y / s;
}

}  // namespace engine
