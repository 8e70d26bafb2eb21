// LabelText: a line of text on an interface canvas or in the world (the truck's counter, the coin
// figures): `text` in `color` at `fontSize` units high, centred on the object. The game writes
// it; a WorldText on the same object draws it (each frame, after the updates, the label's text,
// colour and size are handed to it; its outline, anchor and weight stay the template's).
// Scene fields: "text", "color", "fontSize".
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/render/world_text.h"

namespace Kavro {

class LabelText : public engine::Component {
  KAVRO_COMPONENT(LabelText)
 public:
  std::string text;
  engine::Color color = engine::Color::White();
  float fontSize = 1.0f;

  void Fields(engine::FieldIO& io) override {
    io("text", text)("color", color)("fontSize", fontSize, engine::Range{0.0f, 1000.0f});
  }

  void LateUpdate() override {
    auto* shown = gameObject().GetComponent<engine::WorldText>();
    if (!shown) return;
    shown->text = text;
    shown->color = color;
    shown->fontSize = fontSize;
  }
};

}  // namespace Kavro
