// Sprite: a rectangle of a texture drawn as a flat picture, by SpriteRenderer and the UI.
//
// rect is in texture pixels (bottom-left origin); pivot is where the sprite's object origin sits,
// as a fraction of the rect ((0.5, 0.5) is the centre); pixelsPerUnit turns pixels into world
// units. Sprites are shared like textures (std::shared_ptr).
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture2d.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const Rect&) const = default;
};

// Widths of a sprite's edges that keep their size when it is stretched (9-slice), in texture
// pixels.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
  constexpr bool operator==(const SpriteBorder&) const = default;
};

class Sprite : public Object, public std::enable_shared_from_this<Sprite> {
 public:
  // The whole texture, pivot at its centre, 100 pixels per world unit.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture);
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                        Vec2 pivot = {0.5f, 0.5f}, float pixels_per_unit = 100);

  std::string name;
  std::shared_ptr<Texture2D> texture;
  Rect rect;
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  // Non-empty: the interface draws the sprite in nine slices (nine_slice.h), corners unstretched,
  // so one small rounded panel picture fits a button or panel of any size.
  SpriteBorder border;
  // A button's picture while it is held down (same size and borders), and how far its label
  // moves down with the face then, in texture pixels; none for most sprites.
  std::shared_ptr<Sprite> pressed;
  float pressedOffset = 0;

  // The sprite's size in world units at unit scale.
  Vec2 worldSize() const;
};

}  // namespace engine
