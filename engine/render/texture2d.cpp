/*
 * Keeps a picture's bytes and reads, writes and samples them. A texture built with a source holds
 * no bytes until pixels(), GetPixel32 or an in-range SetPixel32 runs MakePixels, which hands the
 * result to AdoptPixels for the size check; SetPixels drops the source unrun. The lazy fill
 * happens inside const methods through mutable members and leaves version_ alone, while both
 * setters raise it.
 */
#include "engine/render/texture2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

Color32 Color32::From(Color c) {
  // NaN and infinity become 0 before clamping; 0.5 gives 127.5, which lround takes to 128.
  auto ch = [](float v) {
    return static_cast<uint8_t>(std::lround(Clamp01(std::isfinite(v) ? v : 0) * 255.0f));
  };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

Color Color32::ToColor() const {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

namespace {

// Runs in the constructors' initializer lists, so name_ must stay declared before width_ and
// height_: the message reads it.
int CheckedSide(int side, const std::string& name, const char* what) {
  if (side >= 0 && side <= Texture2D::kMaxSide) return side;
  Log::Error("Texture2D '{}': {} {} is outside 0..{}; clamped", name, what, side,
             Texture2D::kMaxSide);
  return std::clamp(side, 0, Texture2D::kMaxSide);
}

}  // namespace

Texture2D::Texture2D(std::string name, int width, int height, Color32 fill)
    : name_(std::move(name)),
      width_(CheckedSide(width, name_, "width")),
      height_(CheckedSide(height, name_, "height")) {
  pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
  for (size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = fill.r;
    pixels_[i + 1] = fill.g;
    pixels_[i + 2] = fill.b;
    pixels_[i + 3] = fill.a;
  }
}

Texture2D::Texture2D(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : name_(std::move(name)),
      width_(CheckedSide(width, name_, "width")),
      height_(CheckedSide(height, name_, "height")) {
  AdoptPixels(std::move(rgba));
}

Texture2D::Texture2D(std::string name, int width, int height, PixelSource source)
    : name_(std::move(name)),
      width_(CheckedSide(width, name_, "width")),
      height_(CheckedSide(height, name_, "height")),
      source_(std::move(source)) {}

// Reading other.pixels() runs a pending source, so the copy owns finished bytes and needs no
// source; its version starts again at 1.
Texture2D::Texture2D(const Texture2D& other)
    : Object(),
      std::enable_shared_from_this<Texture2D>(),
      name_(other.name_),
      width_(other.width_),
      height_(other.height_),
      pixels_(other.pixels()) {}

void Texture2D::AdoptPixels(std::vector<uint8_t> rgba) const {
  const size_t size = static_cast<size_t>(width_) * height_ * 4;
  if (rgba.size() == size) {
    pixels_ = std::move(rgba);
    return;
  }
  if (!rgba.empty())
    Log::Error("Texture2D '{}': got {} bytes of pixels, a {}x{} texture needs {}", name_,
               rgba.size(), width_, height_, size);
  // Also reached by an empty result, without a message: the buffer must have its full size, as
  // GetPixel32 and SetPixel32 index it unchecked.
  pixels_.assign(size, 0);
}

void Texture2D::MakePixels() const {
  // Taken out first, so a source that fails (or throws) runs once and the texture stays usable.
  PixelSource source = std::move(source_);
  // A moved-from std::function is in an unspecified state, and an empty source_ is what marks the
  // pixels as made.
  source_ = nullptr;
  std::vector<uint8_t> made;
  try {
    made = source();
  } catch (const std::exception& e) {
    Log::Error("Texture2D '{}': its pixels cannot be made: {}", name_, e.what());
  }
  AdoptPixels(std::move(made));
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  if (width_ == 0 || height_ == 0) return {0, 0, 0, 0};
  if (source_) MakePixels();
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Texture2D::SetPixel32(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Must come before the write: pixels_ is still empty while the source is pending, and a later
  // run would replace what is written here.
  if (source_) MakePixels();
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
  ++version_;
}

bool Texture2D::SetPixels(std::vector<uint8_t> pixels) {
  const size_t size = static_cast<size_t>(width_) * height_ * 4;
  if (pixels.size() != size) {
    Log::Error("Texture2D '{}': SetPixels got {} bytes, a {}x{} texture needs {}", name_,
               pixels.size(), width_, height_, size);
    return false;
  }
  // What is written replaces whatever the source would have made.
  source_ = nullptr;
  pixels_ = std::move(pixels);
  ++version_;
  return true;
}

Color Texture2D::Sample(Vec2 uv) const {
  if (width_ == 0 || height_ == 0 || !uv.finite()) return Color::Clear();
  // Texel centres sit at half-integer coordinates.
  const float fx = Repeat(uv.x, 1.0f) * width_ - 0.5f;
  const float fy = Repeat(uv.y, 1.0f) * height_ - 0.5f;
  // With width 4 and uv.x 0, fx is -0.5, so x0 is -1 and tx 0.5: an even blend of columns 3 and 0.
  const int x0 = FloorToInt(fx), y0 = FloorToInt(fy);
  const float tx = fx - x0, ty = fy - y0;
  auto at = [&](int x, int y) {
    // % keeps the sign in C++: -1 % 4 is -1, and adding 4 gives 3.
    x = ((x % width_) + width_) % width_;
    y = ((y % height_) + height_) % height_;
    return GetPixel(x, y);
  };
  Color bottom = Color::Lerp(at(x0, y0), at(x0 + 1, y0), tx);
  Color top = Color::Lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
  return Color::Lerp(bottom, top, ty);
}

}  // namespace engine
