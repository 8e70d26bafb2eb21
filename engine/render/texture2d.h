// Texture2D: a named RGBA8 picture that materials and sprites refer to and the front end uploads.
//
// Pixels are stored row by row starting with the bottom row (y = 0), as texture coordinates run:
// uv (0, 0) is the bottom-left corner. Every change bumps version(), so the front end re-uploads
// a texture only when it changed. Textures are shared (std::shared_ptr); make them with
// std::make_shared so that copies of a scene object can keep referring to the same one.
//
// A texture may be made with its size only and a source for its pixels, which runs the first time
// anything reads or writes them: an image file is then decoded only once something draws it, and
// a run that draws nothing (headless play, tests) never decodes it. Reads happen on the thread
// that draws, as every other use of a texture does.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

struct Color32 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Color32&) const = default;
  static Color32 From(Color c);
  Color ToColor() const;
};

class Texture2D : public Object, public std::enable_shared_from_this<Texture2D> {
 public:
  // Sides above this are refused (logged and clamped): a bad data file must not allocate gigabytes.
  static constexpr int kMaxSide = 8192;

  // A texture of width x height pixels, all `fill`. Sides below 0 or above kMaxSide are clamped
  // with a logged error.
  Texture2D(std::string name, int width, int height, Color32 fill = {0, 0, 0, 0});
  // A texture that takes `rgba` (width * height * 4 bytes, bottom row first) as its pixels, so a
  // decoded image is not filled first and copied over after. Pixels of the wrong size are logged
  // and the texture is left clear.
  Texture2D(std::string name, int width, int height, std::vector<uint8_t> rgba);
  // Pixels that `source` makes when they are first needed; the same rules as for `rgba` apply to
  // what it returns (an empty result leaves the texture clear without a second message).
  using PixelSource = std::function<std::vector<uint8_t>()>;
  Texture2D(std::string name, int width, int height, PixelSource source);
  Texture2D(const Texture2D& other);
  Texture2D& operator=(const Texture2D&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  int width() const { return width_; }
  int height() const { return height_; }
  // width * height * 4 bytes, RGBA, bottom row first.
  const std::vector<uint8_t>& pixels() const {
    if (source_) MakePixels();
    return pixels_;
  }
  // Whether the pixels are still to be made by the source the texture was given.
  bool pixelsPending() const { return static_cast<bool>(source_); }
  uint64_t version() const { return version_; }

  // Coordinates outside the texture are clamped to its edge (an empty texture reads clear).
  Color32 GetPixel32(int x, int y) const;
  Color GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
  // Writes outside the texture are ignored.
  void SetPixel32(int x, int y, Color32 c);
  void SetPixel(int x, int y, Color c) { SetPixel32(x, y, Color32::From(c)); }
  // Replaces every pixel; `pixels` must hold width * height * 4 bytes (otherwise logged, ignored).
  bool SetPixels(std::vector<uint8_t> pixels);
  // Bilinear sample at texture coordinates, wrapping (repeat) in both directions.
  Color Sample(Vec2 uv) const;

 private:
  void MakePixels() const;
  void AdoptPixels(std::vector<uint8_t> rgba) const;

  std::string name_;
  int width_ = 0, height_ = 0;
  mutable std::vector<uint8_t> pixels_;
  mutable PixelSource source_;
  uint64_t version_ = 1;
};

}  // namespace engine
