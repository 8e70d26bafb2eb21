/*
 * Checks the generated sand pictures by measuring their pixels rather than comparing them with
 * stored images. They must repeat exactly for the same number, differ clearly in average colour,
 * join at their edges, and answer bad names or numbers in a defined way.
 */
#include "engine/render/sand_textures.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"

namespace {

using engine::Color;
using engine::GenerateSandTexture;

// Sums in double so that adding up thousands of floats loses little precision. Alpha is not
// averaged but set to 1.
Color Mean(const engine::Texture2D& t) {
  double r = 0, g = 0, b = 0;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      const Color c = t.GetPixel(x, y);
      r += c.r;
      g += c.g;
      b += c.b;
    }
  const double n = double(t.width()) * t.height();
  return {float(r / n), float(g / n), float(b / n), 1};
}

TEST(SandTextureTest, SameNumberSamePixelsEveryTime) {
  for (int n = engine::kFirstSandTexture; n <= engine::kLastSandTexture; ++n) {
    SCOPED_TRACE(n);
    auto a = GenerateSandTexture(n, 64);
    auto b = GenerateSandTexture(n, 64);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name(), "SandColor/" + std::to_string(n));
    EXPECT_EQ(a->pixels(), b->pixels());
  }
}

TEST(SandTextureTest, SixDistinctSandyColours) {
  Color means[6];
  for (int n = 2; n <= 7; ++n) {
    auto t = GenerateSandTexture(n, 128);
    // Numbers 2 to 7 go to slots 0 to 5; the messages below add the 2 back.
    means[n - 2] = Mean(*t);
    // Grainy, not flat: neighbouring pixels differ somewhere along every row.
    int varied_rows = 0;
    for (int y = 0; y < t->height(); ++y)
      for (int x = 1; x < t->width(); ++x)
        if (!(t->GetPixel32(x, y) == t->GetPixel32(x - 1, y))) {
          // One differing pair is enough: the break keeps a row from counting twice, so the total
          // can equal the height only if every row varies.
          ++varied_rows;
          break;
        }
    EXPECT_EQ(varied_rows, t->height()) << n;
    // Earthy: red at least as strong as blue, and opaque.
    EXPECT_GE(means[n - 2].r, means[n - 2].b) << n;
    EXPECT_EQ(t->GetPixel32(5, 9).a, 255) << n;
  }
  for (int i = 0; i < 6; ++i)
    for (int j = i + 1; j < 6; ++j) {
      const float d = std::fabs(means[i].r - means[j].r) + std::fabs(means[i].g - means[j].g) +
                      std::fabs(means[i].b - means[j].b);
      // The three channel differences are added up, so 0.08 is about 20 steps of 255 in all.
      EXPECT_GT(d, 0.08f) << "SandColor/" << i + 2 << " vs SandColor/" << j + 2;
    }
}

TEST(SandTextureTest, EdgesMeetWhenTiled) {
  auto t = GenerateSandTexture(3, 128);
  // Across the wrap the colour steps no more than between neighbours inside the picture.
  auto step = [&](int x0, int y0, int x1, int y1) {
    const Color a = t->GetPixel(x0, y0), b = t->GetPixel(x1, y1);
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
  };
  double inside = 0, across = 0;
  for (int i = 0; i < 128; ++i) {
    // Compares the two middle columns and rows, while the next line compares the last with the
    // first. Summing 128 positions evens out the grain, and the factor 1.5 leaves room for chance.
    inside += step(63, i, 64, i) + step(i, 63, i, 64);
    across += step(127, i, 0, i) + step(i, 127, i, 0);
  }
  EXPECT_LT(across, inside * 1.5);
}

TEST(SandTextureTest, NamesAndNumbers) {
  EXPECT_EQ(engine::SandTextureNumber("SandColor/7"), 7);
  // 0 means "no sand picture", and the whole rest of the name must be a number: "SandColor/3x" is
  // refused although it starts with a valid one.
  for (const char* bad :
       {"SandColor/1", "SandColor/8", "SandColor/", "SandColor/3x", "Sand/3", "SandColor/-2", ""})
    EXPECT_EQ(engine::SandTextureNumber(bad), 0) << bad;
  engine::LogCapture log;
  EXPECT_EQ(GenerateSandTexture(8), nullptr);
  EXPECT_TRUE(log.Contains("no sand texture 8"));
  // An oversized request is cut to 1024 pixels, not refused.
  EXPECT_EQ(GenerateSandTexture(2, 100000)->width(), 1024);
}

}  // namespace
