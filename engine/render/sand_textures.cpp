/*
 * Makes the numbered sand textures pixel by pixel and converts between their numbers and names.
 * Each pixel is the number's base colour times a shade, summed from two layers of smooth noise and
 * one hash per pixel. The randomness comes from Hash with a seed built from the number, so nothing
 * is kept between calls.
 */
#include "engine/render/sand_textures.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr const char* kPrefix = "SandColor/";

// Golden dune, red clay, dark loam, ochre, grey silt, olive khaki: far enough apart that the six
// runs of a level look different at a glance.
constexpr std::array<Color, 6> kBase = {{
    {0.87f, 0.74f, 0.49f, 1},
    {0.76f, 0.43f, 0.29f, 1},
    {0.45f, 0.32f, 0.22f, 1},
    {0.82f, 0.62f, 0.24f, 1},
    {0.64f, 0.61f, 0.56f, 1},
    {0.57f, 0.56f, 0.35f, 1},
}};

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  h *= 0x297a2d39u;
  h ^= h >> 15;
  return h;
}

// Uses the top 24 bits, which a float holds exactly, so the result runs from 0 to just under 1 and
// never rounds up to 1.
float Unit(uint32_t h) {
  return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

// Smooth value noise on a lattice of `period` cells per side, wrapping so the texture tiles.
float ValueNoise(float u, float v, int period, uint32_t seed) {
  const int x0 = FloorToInt(u), y0 = FloorToInt(v);
  float tx = u - x0, ty = v - y0;
  // Easing makes the slope 0 at the lattice lines, so no creases show there; 0.25 becomes 0.15625.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  auto at = [&](int x, int y) {
    // % keeps the sign in C++, hence the second step: with period 4, x = -1 gives 3 and x = 4
    // gives 0.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    return Unit(Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed));
  };
  const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
  const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
  return a + (b - a) * ty;
}

}  // namespace

std::string SandTextureName(int number) {
  return kPrefix + std::to_string(number);
}

int SandTextureNumber(const std::string& name) {
  const std::string_view prefix(kPrefix);
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
  int n = 0;
  const char* first = name.data() + prefix.size();
  const char* last = name.data() + name.size();
  auto [end, ec] = std::from_chars(first, last, n);
  // The digits must reach the end of the name, so SandColor/4x gives 0 rather than 4.
  if (ec != std::errc() || end != last) return 0;
  return n >= kFirstSandTexture && n <= kLastSandTexture ? n : 0;
}

Color SandBaseColor(int number) {
  if (number < kFirstSandTexture || number > kLastSandTexture) return Color::White();
  return kBase[static_cast<size_t>(number - kFirstSandTexture)];
}

std::shared_ptr<Texture2D> GenerateSandTexture(int number, int size) {
  if (number < kFirstSandTexture || number > kLastSandTexture) {
    Log::Error("GenerateSandTexture: there is no sand texture {} (they run from {} to {})", number,
               kFirstSandTexture, kLastSandTexture);
    return nullptr;
  }
  size = std::clamp(size, 16, 1024);
  const Color base = SandBaseColor(number);
  const uint32_t seed = 0x5a4d0000u + static_cast<uint32_t>(number);
  auto tex = std::make_shared<Texture2D>(SandTextureName(number), size, size);
  std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
  const float inv = 1.0f / static_cast<float>(size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = x * inv, v = y * inv;
      // The factor and the period must match, or the noise no longer wraps at the edge. At size
      // 128 these cells are 32 pixels wide and those of the clumps 8.
      const float broad = ValueNoise(u * 4, v * 4, 4, seed);
      const float clumps = ValueNoise(u * 16, v * 16, 16, seed + 101);
      const uint32_t h = Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed + 977);
      const float grain = Unit(h);
      // Before the odd grains below, shade lies between 0.74 and 1.12.
      float shade = 0.80f + 0.16f * broad + 0.10f * clumps + 0.12f * (grain - 0.5f);
      // About one pixel in forty is a darker or lighter grain.
      const float pick = Unit(Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed + 31));
      if (pick > 0.9875f)
        shade *= 0.72f;
      else if (pick < 0.0125f)
        shade *= 1.18f;
      // Lighter grains lean warm, darker ones cool, so the sand does not look like grey static.
      const float warm = (shade - 0.9f) * 0.08f;
      // Clamping matters for light grains: 1.12 * 1.18 * 0.87 is about 1.15, above the top of the
      // range.
      const Color c{Clamp01(base.r * shade + warm), Clamp01(base.g * shade),
                    Clamp01(base.b * shade - warm), 1};
      const Color32 c32 = Color32::From(c);
      uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = c32.r;
      p[1] = c32.g;
      p[2] = c32.b;
      p[3] = c32.a;
    }
  }
  tex->SetPixels(std::move(px));
  return tex;
}

}  // namespace engine
