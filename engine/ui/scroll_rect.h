// ScrollRect: a viewport (its own rectangle) through which a larger child, `content`, is dragged.
// The content is clipped to the viewport when drawn and cannot be dragged past its edges.
// normalizedPosition runs from (0, 0) (bottom-left of the content in view) to (1, 1)
// (top-right); a fresh scroll view shows the content's top-left.
//
// Scene fields: "content" (the child object), "horizontal", "vertical".
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/event_handlers.h"

namespace engine {

class ScrollRect : public Component, public IDragHandler {
  KAVRO_COMPONENT(ScrollRect)
 public:
  Ref<GameObject> content;
  bool horizontal = false;
  bool vertical = true;

  void Fields(FieldIO& io) override {
    io("content", content)("horizontal", horizontal)("vertical", vertical);
  }

  void OnDrag(const PointerEventData& e) override;

  // How far the content is moved from its laid-out place, canvas units (clamped at layout).
  Vec2 offset;
  Vec2 normalizedPosition() const { return normalized_; }

 private:
  friend class UiSystem;
  // Screen pixels per canvas unit at the last layout.
  float scale_ = 1;
  Vec2 normalized_{0, 1};
};

}  // namespace engine
