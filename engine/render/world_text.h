// WorldText: a line of text standing in the world (a truck's counter, a floating "+5"), drawn by
// the front end in the interface's font, sized in world units so it scales with the camera.
//
// The object's position is the anchor point of the text's box: anchor (0, 0) puts the box's
// bottom-left corner there, (0.5, 0.5) its centre, (1, 1) its top-right. The box is the rendered
// text plus its outline. The text faces the camera; the object's rotation is ignored. Fading is by
// color's alpha (which also fades the outline). It sorts with the other renderers (Renderer's
// sortingOrder; the transparent queue unless its material says otherwise), so a piece in front
// of it hides it.
//
// Scene fields: "text", "fontSize" (world units, the height of a line), "color", "outlineColor",
// "outlineWidth" (a fraction of fontSize; 0 for none), "anchor", "bold", plus Renderer's.
#pragma once

#include <string>

#include "engine/render/renderer.h"

namespace engine {

class WorldText : public Renderer {
  KAVRO_COMPONENT(WorldText)
 public:
  std::string text;
  float fontSize = 0.5f;
  Color color = Color::White();
  Color outlineColor{0, 0, 0, 1};
  float outlineWidth = 0;
  Vec2 anchor{0.5f, 0.5f};
  bool bold = true;

  void Fields(FieldIO& io) override {
    Renderer::Fields(io);
    io("text", text)("fontSize", fontSize)("color", color)("outlineColor", outlineColor)(
        "outlineWidth", outlineWidth)("anchor", anchor)("bold", bold);
  }
};

}  // namespace engine
