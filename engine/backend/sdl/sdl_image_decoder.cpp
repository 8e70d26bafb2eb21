/*
 * Loads an image file through SDL_image, converts it to one pixel layout and copies it into
 * tightly packed rows. The install function hands this decoder to the engine's render assets.
 */
#include "engine/backend/sdl/sdl_image_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/engine.h"

namespace engine {

std::optional<DecodedImage> DecodeImageWithSdl(const std::filesystem::path& path,
                                               std::string& error) {
  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  if (!loaded) {
    error = IMG_GetError();
    return std::nullopt;
  }
  // One layout whatever the file held (palette, grey, RGB): bytes R, G, B, A in memory order.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  // The conversion made a separate surface, so the loaded one is freed before the check and
  // neither outcome leaks it.
  SDL_FreeSurface(loaded);
  if (!rgba) {
    error = SDL_GetError();
    return std::nullopt;
  }
  DecodedImage image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  const auto* src = static_cast<const uint8_t*>(rgba->pixels);
  // Copied row by row because a surface row may carry padding: a 3-pixel row has 12 bytes of
  // pixels, but pitch can be larger. One copy of the whole block would then skew the image.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(image.rgba.data() + static_cast<size_t>(y) * rgba->w * 4,
                src + static_cast<size_t>(y) * rgba->pitch, static_cast<size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

void InstallSdlImageDecoder(Engine& engine) {
  engine.resources().Cache<RenderAssets>().SetImageDecoder(DecodeImageWithSdl);
}

}  // namespace engine
