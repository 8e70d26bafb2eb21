// LabelText: a line of text on an interface canvas or in the world (the truck's counter, the coin
// figures), as data for the front end, which draws `text` in `color` at `fontSize` units high,
// centred on the object. Scene fields: "text", "color", "fontSize".
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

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
};

}  // namespace Kavro
