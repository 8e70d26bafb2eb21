// Canvas: the root of an interface tree, drawn over the scene in screen space.
//
// The canvas fills the screen. With a reference resolution set (the default, a 1080 x 1920
// portrait phone) the canvas scales with the screen: scaleFactor = 2^lerp(log2(w / refW),
// log2(h / refH), matchWidthOrHeight), so a layout made for the reference size keeps its
// proportions on any screen. With "expand" set the factor is instead the smaller of w / refW and
// h / refH, so the whole reference rectangle fits on any screen (a layout made for 9:16 keeps every
// control on screen at 9:19.5 and at 3:4; the canvas grows the other way). Canvases draw in
// sortingOrder (lower first), then in scene order.
//
// Scene fields: "sortingOrder", "referenceResolution", "matchWidthOrHeight", "expand",
// "scaleWithScreen".
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Canvas : public Component {
  KAVRO_COMPONENT(Canvas)
 public:
  // The interface lays out every canvas each frame.
  static constexpr bool kListedByEngine = true;

  int sortingOrder = 0;
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;
  bool expand = false;
  // Off: one canvas unit is one screen pixel.
  bool scaleWithScreen = true;

  void Fields(FieldIO& io) override {
    io("sortingOrder", sortingOrder)("referenceResolution", referenceResolution,
                                     Range{1.0f, 100000.0f});
    io("matchWidthOrHeight", matchWidthOrHeight, Range{0.0f, 1.0f})("scaleWithScreen",
                                                                    scaleWithScreen);
    io("expand", expand);
  }

  // Screen pixels per canvas unit for a screen of w x h pixels.
  float ScaleFactorFor(int w, int h) const;
  // The factor of the last layout.
  float scaleFactor() const { return scale_factor_; }

 private:
  friend class UiSystem;
  float scale_factor_ = 1;
};

}  // namespace engine
