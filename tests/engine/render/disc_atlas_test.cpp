/*
 * Reads texels back from the atlas to check what its pictures look like and which size is handed
 * out. Find turns a picture and a drawn size into a region of the shared texture, and Pixel
 * samples that region by fractions. The same checks therefore work on a copy of any size.
 */
#include "engine/render/disc_atlas.h"

#include <gtest/gtest.h>

namespace {

using engine::DiscAtlas;

// u and v run from 0 to 1 across the region. Scaling by the side less one keeps 1 on the last
// texel instead of in the neighbouring cell; in a 16 texel cell, 0.5 lands on texel 7.
engine::Color32 Pixel(const DiscAtlas& atlas, const DiscAtlas::Region& r, float u, float v) {
  return atlas.texture()->GetPixel32(static_cast<int>(r.rect.x + u * (r.rect.width - 1)),
                                     static_cast<int>(r.rect.y + v * (r.rect.height - 1)));
}

TEST(DiscAtlasTest, PicturesAreRoundWithClearCorners) {
  const DiscAtlas atlas;
  for (float pixels : {12.0f, 40.0f, 300.0f}) {
    SCOPED_TRACE(pixels);
    const auto ball = atlas.Find(DiscAtlas::Picture::Ball, pixels);
    // Opaque at the centre, clear in the corners of the quad (outside disc and shadow).
    EXPECT_EQ(Pixel(atlas, ball, 0.5f, 0.5f).a, 255);
    EXPECT_EQ(Pixel(atlas, ball, 0.02f, 0.98f).a, 0);
    EXPECT_EQ(Pixel(atlas, ball, 0.98f, 0.02f).a, 0);
    // Lit from the upper left (rows run bottom up).
    EXPECT_GT(Pixel(atlas, ball, 0.35f, 0.65f).r, Pixel(atlas, ball, 0.65f, 0.35f).r + 40);

    const auto highlight = atlas.Find(DiscAtlas::Picture::BallHighlight, pixels);
    // The spot is given in disc radii from the centre, and dividing by the reach turns that into a
    // share of half the quad. With a reach of 1.2, -0.36 would give 0.5 - 0.15 = 0.35.
    const float spot_u = 0.5f + (-0.36f / ball.reach) * 0.5f;
    const float spot_v = 0.5f + (0.40f / ball.reach) * 0.5f;
    EXPECT_GT(Pixel(atlas, highlight, spot_u, spot_v).a, 100);  // averaged at the smallest size
    EXPECT_LT(Pixel(atlas, highlight, 0.65f, 0.35f).a, 30);

    const auto dot = atlas.Find(DiscAtlas::Picture::SoftDot, pixels);
    EXPECT_GT(Pixel(atlas, dot, 0.5f, 0.5f).a, 240);
    EXPECT_LT(Pixel(atlas, dot, 0.5f, 0.9f).a, Pixel(atlas, dot, 0.5f, 0.7f).a);
    EXPECT_EQ(Pixel(atlas, dot, 0.02f, 0.02f).a, 0);
  }
}

TEST(DiscAtlasTest, FindPicksTheCopyNearestAboveTheDrawnSize) {
  const DiscAtlas atlas;
  struct Case {
    float pixels;
    float side;
  };
  // An exact size keeps its own copy and 20 goes up to 32, while 4000 has nothing larger to take
  // and stays at 256.
  for (const Case c : {Case{1, 16}, Case{16, 16}, Case{20, 32}, Case{60, 64}, Case{100, 128},
                       Case{256, 256}, Case{4000, 256}}) {
    SCOPED_TRACE(c.pixels);
    const auto r = atlas.Find(DiscAtlas::Picture::Ball, c.pixels);
    EXPECT_EQ(r.rect.width, c.side);
    EXPECT_EQ(r.rect.height, c.side);
    EXPECT_FLOAT_EQ(r.reach, DiscAtlas::Reach(DiscAtlas::Picture::Ball));
  }
  // Every cell lies inside the texture.
  for (auto p :
       {DiscAtlas::Picture::Ball, DiscAtlas::Picture::BallHighlight, DiscAtlas::Picture::SoftDot})
    for (float px = 8; px <= 512; px *= 2) {
      // Doubling from 8 to 512 goes beyond the smallest and largest copies at both ends.
      const auto r = atlas.Find(p, px);
      EXPECT_LE(r.rect.x + r.rect.width, atlas.texture()->width());
      EXPECT_LE(r.rect.y + r.rect.height, atlas.texture()->height());
    }
}

}  // namespace
