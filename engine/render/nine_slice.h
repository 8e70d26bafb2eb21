// 9-slice layout: how a bordered sprite (Sprite::border) covers a box. The corners keep their size
// (border widths times `scale`, screen pixels per texture pixel), the edges stretch along their
// length and the centre stretches both ways. When the box is smaller than its two borders, both
// borders shrink in proportion, so the picture never turns inside out; a picture whose borders
// leave no middle is split between its borders alone.
//
// Both the box and the source rect are bottom-left based (y up). Slices of zero size are left
// out, so a sprite with only left and right borders gives three slices.
#pragma once

#include <vector>

#include "engine/render/sprite.h"

namespace engine {

struct NineSlicePatch {
  Rect screen;   // where it goes
  Rect texture;  // what it shows, texture pixels
};

std::vector<NineSlicePatch> SliceNine(const Rect& box, const Rect& source,
                                      const SpriteBorder& border, float scale = 1.0f);

}  // namespace engine
