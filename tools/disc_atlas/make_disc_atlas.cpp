// make_disc_atlas: paints the ball atlas (engine/render/disc_atlas.h) into its asset, or checks
// that the asset holds exactly what painting makes.
//   make_disc_atlas FILE.png          write the picture
//   make_disc_atlas --check FILE.png  exit 1 when FILE.png is missing or any pixel differs
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/backend/sdl/png_files.h"
#include "engine/render/disc_atlas.h"

namespace {

// The painted texture's rows, top row first as files store them.
std::vector<uint8_t> TopRowFirst(const engine::Texture2D& tex) {
  const size_t row = static_cast<size_t>(tex.width()) * 4;
  std::vector<uint8_t> out(tex.pixels().size());
  for (int y = 0; y < tex.height(); ++y)
    std::memcpy(out.data() + static_cast<size_t>(y) * row,
                tex.pixels().data() + static_cast<size_t>(tex.height() - 1 - y) * row, row);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::string(argv[1]) == "--check";
  if (argc != 2 && !check) {
    std::fprintf(stderr, "usage: make_disc_atlas [--check] FILE.png\n");
    return 2;
  }
  const std::string file = argv[argc - 1];
  const auto painted = engine::DiscAtlas::Paint();
  std::vector<uint8_t> pixels = TopRowFirst(*painted);
  if (check) {
    std::string error;
    const auto stored = engine::DecodePngFile(file, error);
    if (!stored) {
      std::fprintf(stderr, "make_disc_atlas: %s\n", error.c_str());
      return 1;
    }
    if (stored->width != painted->width() || stored->height != painted->height() ||
        stored->rgba != pixels) {
      std::fprintf(stderr, "make_disc_atlas: %s is not the painted atlas; run make_disc_atlas %s\n",
                   file.c_str(), file.c_str());
      return 1;
    }
    std::printf("make_disc_atlas: %s is the painted atlas\n", file.c_str());
    return 0;
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), painted->width(), painted->height(), 32,
                                         painted->width() * 4, SDL_PIXELFORMAT_RGBA32);
  std::string error;
  const bool written = surface && engine::WritePngFile(surface, file, error);
  if (surface) SDL_FreeSurface(surface);
  if (!written) {
    std::fprintf(stderr, "make_disc_atlas: %s cannot be written: %s\n", file.c_str(),
                 surface ? error.c_str() : SDL_GetError());
    return 1;
  }
  return 0;
}
