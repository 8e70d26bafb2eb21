// RectTransform: the interface rectangle of an object under a Canvas.
//
// Units are canvas units (the canvas's reference pixels), y up, like the screen. The rectangle is
// placed inside its parent's rectangle: anchorMin and anchorMax are fractions of the parent
// (equal anchors pin a point, different ones stretch), pivot is the point of the rectangle that
// sits at the anchor point plus anchoredPosition, and sizeDelta is the size beyond the anchors'
// span (the whole size when the anchors meet). The object's local scale scales the rectangle and
// everything below it about the pivot.
//
// The UiSystem lays every canvas out once per frame before it handles input and again before it
// is drawn; screenRect() is the result in screen pixels (bottom-left origin).
//
// Scene fields: "anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta".
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace engine {

class RectTransform : public Component {
  KAVRO_COMPONENT(RectTransform)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};

  void Fields(FieldIO& io) override {
    io("anchorMin", anchorMin)("anchorMax", anchorMax)("pivot", pivot);
    io("anchoredPosition", anchoredPosition, kWorldSpan)("sizeDelta", sizeDelta, kWorldSpan);
  }

  // Both anchors at `anchor` with a size of its own: the common "pinned" form.
  void Pin(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
  }
  // Anchors at the parent's corners, no margin: fills the parent.
  void Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
  }

  // The last layout's result, screen pixels; empty before the first layout.
  const Rect& screenRect() const { return screen_rect_; }
  // The same in canvas units of this rectangle's canvas.
  const Rect& canvasRect() const { return canvas_rect_; }
  bool Contains(Vec2 screen) const;

 private:
  friend class UiSystem;
  Rect screen_rect_;
  Rect canvas_rect_;
};

// The rectangle an anchor layout gives a child of `parent`, with `scale` the product of the
// ancestors' scales (canvas units of the parent's rectangle per unit of the child's fields) and
// `own_scale` the child's own x/y scale.
Rect PlaceRect(const Rect& parent, const RectTransform& rt, Vec2 scale, Vec2 own_scale);

}  // namespace engine
