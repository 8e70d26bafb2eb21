/*
 * Builds shared sprites from a texture and a pixel rectangle; the short Create measures the
 * texture and passes on to the full one.
 */
#include "engine/render/sprite.h"

#include <algorithm>

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture) {
  Rect r;
  if (texture)
    r = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  return Create(std::move(texture), r);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vec2 pivot,
                                       float pixels_per_unit) {
  auto s = std::make_shared<Sprite>();
  // Read before the move below empties the pointer.
  if (texture) s->name = texture->name();
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  // A zero or negative density would make the sprite infinitely large.
  s->pixelsPerUnit = pixels_per_unit > 0 ? pixels_per_unit : 100;
  return s;
}

Vec2 Sprite::worldSize() const {
  // A 200 x 50 pixel rect at 100 pixels per unit is 2 x 0.5 units.
  return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit};
}

}  // namespace engine
