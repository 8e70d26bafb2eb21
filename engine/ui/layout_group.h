// Layout groups: place the active RectTransform children of their object one after another,
// overriding the children's own anchors for as long as the group is enabled. The vertical group
// stacks from the top down, the horizontal one from left to right, each child keeping its own
// size along the stacking direction (sizeDelta) and, with childForceExpand, filling the group
// across it.
//
// Scene fields: "spacing", "padding" ([left, right, top, bottom]), "childForceExpand".
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class LayoutGroup : public Component {
 public:
  float spacing = 0;
  Vec4 padding;  // left, right, top, bottom
  bool childForceExpand = true;

  void Fields(FieldIO& io) override {
    io("spacing", spacing, kWorldSpan)("childForceExpand", childForceExpand);
    std::vector<float> pad{padding.x, padding.y, padding.z, padding.w};
    io("padding", pad);
    if (io.reading()) {
      if (pad.size() != 4) FieldIO::Fail(io.where() + ".padding", "expected four numbers");
      padding = {pad[0], pad[1], pad[2], pad[3]};
    }
  }
  virtual bool vertical() const = 0;

 protected:
  LayoutGroup() = default;
};

class VerticalLayoutGroup : public LayoutGroup {
  KAVRO_COMPONENT(VerticalLayoutGroup)
 public:
  bool vertical() const override { return true; }
};

class HorizontalLayoutGroup : public LayoutGroup {
  KAVRO_COMPONENT(HorizontalLayoutGroup)
 public:
  bool vertical() const override { return false; }
};

}  // namespace engine
