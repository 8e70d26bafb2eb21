#include "engine/render/nine_slice.h"

#include <gtest/gtest.h>

namespace {

using engine::Rect;
using engine::SliceNine;
using engine::SpriteBorder;

TEST(NineSliceTest, CornersKeepTheirSizeAndTheMiddleStretches) {
  // A 30 x 30 panel picture with 10-pixel borders on a 200 x 80 button.
  const auto patches = SliceNine({100, 50, 200, 80}, {0, 0, 30, 30}, {10, 10, 10, 10});
  ASSERT_EQ(patches.size(), 9u);
  // Bottom-left corner: as in the texture.
  EXPECT_EQ(patches[0].screen, (Rect{100, 50, 10, 10}));
  EXPECT_EQ(patches[0].texture, (Rect{0, 0, 10, 10}));
  // The centre stretches to fill the rest.
  EXPECT_EQ(patches[4].screen, (Rect{110, 60, 180, 60}));
  EXPECT_EQ(patches[4].texture, (Rect{10, 10, 10, 10}));
  // Top-right corner.
  EXPECT_EQ(patches[8].screen, (Rect{290, 120, 10, 10}));
  EXPECT_EQ(patches[8].texture, (Rect{20, 20, 10, 10}));
  // The patches tile the box exactly.
  float area = 0;
  for (const auto& p : patches) area += p.screen.width * p.screen.height;
  EXPECT_FLOAT_EQ(area, 200 * 80);
}

TEST(NineSliceTest, EdgeCases) {
  struct Case {
    const char* what;
    Rect box;
    SpriteBorder border;
    float scale;
    size_t patches;
    float left_width;  // of the first patch on screen
  };
  const Case cases[] = {
      {"scaled borders", {0, 0, 100, 100}, {10, 10, 10, 10}, 2, 9, 20},
      {"box narrower than its borders shrinks them", {0, 0, 10, 100}, {10, 10, 10, 10}, 1, 6, 5},
      {"left and right only", {0, 0, 100, 40}, {8, 0, 8, 0}, 1, 3, 8},
      {"borders wider than the picture", {0, 0, 100, 100}, {40, 40, 40, 40}, 1, 4, 50},
      {"empty box", {0, 0, 0, 50}, {10, 10, 10, 10}, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto patches = SliceNine(c.box, {0, 0, 30, 30}, c.border, c.scale);
    ASSERT_EQ(patches.size(), c.patches);
    if (!patches.empty()) {
      EXPECT_FLOAT_EQ(patches[0].screen.width, c.left_width);
    }
    for (const auto& p : patches) {
      EXPECT_GT(p.screen.width, 0);
      EXPECT_GE(p.texture.x, 0);
      EXPECT_LE(p.texture.x + p.texture.width, 30.0f + 1e-4f);
    }
  }
}

}  // namespace
