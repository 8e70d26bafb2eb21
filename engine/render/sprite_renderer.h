// SpriteRenderer: draws a sprite as a flat picture at its object, tinted by color, optionally
// mirrored, in the order of its sorting layer and order (Renderer). Scene fields: "sprite" (a
// texture name; the whole texture), "color", "flipX", "flipY", plus Renderer's.
#pragma once

#include <memory>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
  KAVRO_COMPONENT(SpriteRenderer)
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;

  void Fields(FieldIO& io) override {
    Renderer::Fields(io);
    io("sprite", sprite)("color", color)("flipX", flipX)("flipY", flipY);
  }
};

}  // namespace engine
