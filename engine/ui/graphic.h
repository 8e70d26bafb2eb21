// Graphic: a drawn interface element, Image or Text, on an object with a RectTransform. A graphic
// with raycastTarget set is what hit testing finds (also when fully transparent, as a hidden
// blocker); an inactive object or disabled graphic is neither drawn nor hit.
//
// Scene fields: "color", "raycastTarget"; Image adds "sprite" (a texture name; none draws a
// plain rectangle of the colour) and "preserveAspect"; Text adds "text", "fontSize" (canvas
// units), "alignment" (TextAnchor number: 0 upper left .. 4 middle centre .. 8 lower right) and
// "bold", "outlineColor" and "outlineWidth" (canvas units; 0 for none: a rim that keeps a label
// readable over any backdrop).
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/render_assets.h"
#include "engine/render/sprite.h"

namespace engine {

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  void Fields(FieldIO& io) override { io("color", color)("raycastTarget", raycastTarget); }

 protected:
  Graphic() = default;
};

class Image : public Graphic {
  KAVRO_COMPONENT(Image)
 public:
  std::shared_ptr<Sprite> sprite;
  bool preserveAspect = false;

  void Fields(FieldIO& io) override {
    Graphic::Fields(io);
    io("sprite", sprite)("preserveAspect", preserveAspect);
  }
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
  KAVRO_COMPONENT(Text)
 public:
  Text() { raycastTarget = false; }
  std::string text;
  float fontSize = 40;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  Color outlineColor{0, 0, 0, 1};
  float outlineWidth = 0;

  void Fields(FieldIO& io) override {
    Graphic::Fields(io);
    io("text", text)("fontSize", fontSize, Range{0, 1000})("alignment", alignment)("bold", bold);
    io("outlineColor", outlineColor)("outlineWidth", outlineWidth, Range{0, 100});
  }
};

}  // namespace engine
