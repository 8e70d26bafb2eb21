// DiscAtlas: the pictures round things are drawn with, made by code in one texture so that every
// ball and every soft particle of a frame can share one texture (and so one batch).
//
// Pictures:
//   Ball           a lit sphere in grey (the key light from the upper left, a darker rim, a little
//                  bounce light at the lower right) over its own soft drop shadow; drawn tinted by
//                  the ball's colour, which multiplies the grey and leaves the shadow dark.
//   BallHighlight  the glossy spot and its glow in white over clear, drawn on the same quad as
//                  Ball untinted, so the highlight stays white on every colour.
//   SoftDot        a white radial gradient over clear: dust, debris, sparks and stars.
// Each picture is kept at several sizes (256 down to 16 pixels across), because the software
// renderer samples textures without filtering: the front end asks for the size it will draw at and
// gets the copy nearest above it, which keeps edges smooth at any zoom.
//
// Generation is deterministic and needs no random source. Painting takes a window's start-up
// several tens of milliseconds, so the pictures are painted once, by tools/disc_atlas, into the
// asset assets/textures/DiscAtlas.png (the tool's --check, run by the tests, fails when the file
// is not what Paint makes); a front end builds its atlas from that picture and paints only when
// the file is missing or of another size. A front end keeps one atlas for its lifetime.
#pragma once

#include <memory>

#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"

namespace engine {

class DiscAtlas {
 public:
  enum class Picture { Ball, BallHighlight, SoftDot };

  // Where a picture is in the texture, in texture pixels (bottom-left origin), and how far its
  // quad reaches from the disc's centre in disc radii (the shadow needs room past the rim).
  struct Region {
    Rect rect;
    float reach = 1;
  };

  static constexpr int kLargestSide = 256;
  static constexpr int kSmallestSide = 16;

  // The texture asset's name (assets/textures/<name>.png).
  static constexpr const char* kAssetName = "DiscAtlas";

  // Painted here.
  DiscAtlas();
  // With `drawn` (the asset) as the texture when it has the atlas's size; painted otherwise.
  explicit DiscAtlas(std::shared_ptr<Texture2D> drawn);
  // The atlas's texture, painted.
  static std::shared_ptr<Texture2D> Paint();

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  // The copy of `picture` to draw at `pixels_across` screen pixels (the quad's side); the
  // largest copy for anything bigger.
  Region Find(Picture picture, float pixels_across) const;
  // The quad's half side in disc radii.
  static float Reach(Picture picture);

 private:
  static constexpr int kSizes = 5;  // 256, 128, 64, 32, 16
  static constexpr int kPad = 2;    // clear pixels between cells, so copies never bleed
  static int Width();
  static int Height();
  // Where each picture's copy of each size is.
  static void Lay(Rect (&cells)[3][kSizes]);
  std::shared_ptr<Texture2D> texture_;
  Rect cells_[3][kSizes];
};

}  // namespace engine
