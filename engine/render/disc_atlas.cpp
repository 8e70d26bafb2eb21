/*
 * Paints three round pictures at five sizes into one texture and finds the right copy for a drawn
 * size. Each picture is a function from disc coordinates to a premultiplied sample; PaintCell
 * averages those samples into pixels. Lay is the single source of cell positions, used both for
 * painting and for lookup, so a supplied texture must follow the same layout.
 */
#include "engine/render/disc_atlas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr int kSamples = 4;  // per side of a pixel: edges are covered 16 times
constexpr float kBallReach = 1.3f;

// The same key light the mesh shading uses: from the upper left, in front of the soil (the camera
// looks down +z, so -z is towards the viewer).
const Vec3 kLight = Vec3{-0.35f, 0.55f, -0.75f}.normalized();
const Vec3 kBounce = Vec3{0.6f, -0.7f, -0.1f}.normalized();
constexpr Vec2 kShadowCentre{0.10f, -0.16f};
constexpr Vec2 kHighlightCentre{-0.36f, 0.40f};

// Also works with edge0 above edge1, which makes it fall as x grows: from 1.22 to 0.80, an x of
// 1.01 gives 0.5. The edges must differ.
float SmoothStep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Premultiplied colour of one sample at disc coordinates (x, y), y up, radius 1.
struct Sample {
  float r = 0, g = 0, b = 0, a = 0;
};

// Inside the disc, x and y give the normal of a unit sphere, with z negative towards the viewer.
// Outside it there is only black shadow, whose alpha fades with distance from its shifted centre.
Sample BallSample(float x, float y) {
  const float rr = x * x + y * y;
  if (rr < 1) {
    const Vec3 n{x, y, -std::sqrt(1 - rr)};
    const float d = std::max(0.0f, Vec3::Dot(n, kLight));
    const float bounce = std::max(0.0f, Vec3::Dot(n, kBounce));
    const float facing = -n.z;
    // At the middle of the ball the key light gives about 0.75 and the grey comes to about 0.97;
    // the clamp catches brighter sums.
    const float grey = std::clamp(
        (0.36f + 0.80f * d) * (0.80f + 0.20f * facing) + 0.16f * bounce * bounce, 0.0f, 1.0f);
    return {grey, grey, grey, 1};
  }
  const float sx = x - kShadowCentre.x, sy = y - kShadowCentre.y;
  const float a = 0.38f * SmoothStep(1.22f, 0.80f, std::sqrt(sx * sx + sy * sy));
  return {0, 0, 0, a};
}

Sample HighlightSample(float x, float y) {
  if (x * x + y * y >= 1) return {};
  const float hx = x - kHighlightCentre.x, hy = y - kHighlightCentre.y;
  const float dd = hx * hx + hy * hy;
  // A tight spot plus a wide, faint glow. Together they peak at 1.07, hence the cap at 1.
  const float a = std::min(1.0f, 0.85f * std::exp(-dd / (2 * 0.11f * 0.11f)) +
                                     0.22f * std::exp(-dd / (2 * 0.30f * 0.30f)));
  return {a, a, a, a};
}

Sample SoftDotSample(float x, float y) {
  const float rr = x * x + y * y;
  if (rr >= 1) return {};
  // Both the value and the slope reach 0 at the rim, so no edge shows; halfway out the alpha is
  // 0.5625.
  const float a = (1 - rr) * (1 - rr);
  return {a, a, a, a};
}

// Maps the cell to -reach..reach on both axes, so the disc has radius 1 whatever the cell's size.
void PaintCell(Texture2D& tex, const Rect& cell, float reach, Sample (*sample)(float, float)) {
  const int x0 = static_cast<int>(cell.x), y0 = static_cast<int>(cell.y);
  const int side = static_cast<int>(cell.width);
  for (int j = 0; j < side; ++j)
    for (int i = 0; i < side; ++i) {
      Sample sum;
      for (int sj = 0; sj < kSamples; ++sj)
        for (int si = 0; si < kSamples; ++si) {
          // Samples sit at the middle of their sub-squares: 0.125, 0.375, 0.625 and 0.875 of a
          // pixel.
          const float u = (static_cast<float>(i) + (static_cast<float>(si) + 0.5f) / kSamples) /
                          static_cast<float>(side);
          const float v = (static_cast<float>(j) + (static_cast<float>(sj) + 0.5f) / kSamples) /
                          static_cast<float>(side);
          const Sample s = sample((u * 2 - 1) * reach, (v * 2 - 1) * reach);
          sum.r += s.r;
          sum.g += s.g;
          sum.b += s.b;
          sum.a += s.a;
        }
      const float n = kSamples * kSamples;
      // Alpha is averaged over all 16 samples, but colour is divided by the alpha sum, so clear
      // samples do not darken an edge. Eight opaque samples of grey 0.8 and eight clear ones give
      // grey 0.8 at alpha 0.5. A fully clear pixel skips the division by 0.
      const float a = sum.a / n;
      // Stored straight (not premultiplied), as the renderer blends.
      const Color c =
          a > 0 ? Color{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, a} : Color{1, 1, 1, 0};
      tex.SetPixel(x0 + i, y0 + j, c);
    }
}

}  // namespace

float DiscAtlas::Reach(Picture picture) {
  return picture == Picture::SoftDot ? 1.0f : kBallReach;
}

// Three columns of 258 plus the first pad: 776 pixels.
int DiscAtlas::Width() {
  return 3 * (kLargestSide + kPad) + kPad;
}

// 2 + 258 + 130 + 66 + 34 + 18 = 508 pixels; must add up the same rows as Lay.
int DiscAtlas::Height() {
  int height = kPad;
  for (int k = 0; k < kSizes; ++k) height += (kLargestSide >> k) + kPad;
  return height;
}

// One row per size, largest first, and one column per picture. Columns keep the width of the
// largest copy, so smaller rows leave unused space to their right.
void DiscAtlas::Lay(Rect (&cells)[3][kSizes]) {
  int y = kPad;
  for (int k = 0; k < kSizes; ++k) {
    const int side = kLargestSide >> k;
    for (int p = 0; p < 3; ++p)
      cells[p][k] = Rect{static_cast<float>(kPad + p * (kLargestSide + kPad)),
                         static_cast<float>(y), static_cast<float>(side), static_cast<float>(side)};
    y += side + kPad;
  }
}

std::shared_ptr<Texture2D> DiscAtlas::Paint() {
  auto tex = std::make_shared<Texture2D>(kAssetName, Width(), Height());
  Rect cells[3][kSizes];
  Lay(cells);
  for (int k = 0; k < kSizes; ++k) {
    // The first index must follow the order of Picture, since Find casts the enum to it, and the
    // reach must equal what Reach returns for that picture.
    PaintCell(*tex, cells[0][k], kBallReach, BallSample);
    PaintCell(*tex, cells[1][k], kBallReach, HighlightSample);
    PaintCell(*tex, cells[2][k], 1.0f, SoftDotSample);
  }
  return tex;
}

DiscAtlas::DiscAtlas() : DiscAtlas(nullptr) {}

DiscAtlas::DiscAtlas(std::shared_ptr<Texture2D> drawn) {
  Lay(cells_);
  // Cell positions are fixed by the layout, so a texture of another size would be read in the
  // wrong places. Only the size is compared, not the pixels.
  if (drawn && (drawn->width() != Width() || drawn->height() != Height())) {
    Log::Warning("[DiscAtlas] {} is {} x {}, not {} x {}; the pictures are painted instead",
                 drawn->name(), drawn->width(), drawn->height(), Width(), Height());
    drawn.reset();
  }
  texture_ = drawn ? std::move(drawn) : Paint();
}

// 140 pixels across needs at least 126, so the 128 copy serves; 150 needs 135 and takes the 256
// one. The loop stops before the largest copy, which is the fallback.
DiscAtlas::Region DiscAtlas::Find(Picture picture, float pixels_across) const {
  const int p = static_cast<int>(picture);
  // Smallest first; a copy a little under the drawn size still looks sharp.
  for (int k = kSizes - 1; k > 0; --k)
    if (cells_[p][k].width >= pixels_across * 0.9f) return {cells_[p][k], Reach(picture)};
  return {cells_[p][0], Reach(picture)};
}

}  // namespace engine
