/*
 * Decodes PNG files to RGBA bytes and encodes SDL surfaces to PNG, with stb_image and
 * stb_image_write compiled into this source. File access stays outside stb: reading loads the
 * whole file into memory first, and writing collects the encoded bytes before the file is opened.
 * DecodePngFile() serves both the engine's image decoder hook and LoadPngSurface(), which copies
 * its result into a surface.
 */
#include "engine/backend/sdl/png_files.h"

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
// stb refuses pictures with a larger side. The macro is expanded inside the stb source, so it has
// to be defined before that include.
#define STBI_MAX_DIMENSIONS engine::kMostPngSide
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <zlib.h>

#include <cstdlib>

namespace {

// zlib (already in the process for the fonts) instead of stb's own deflate, which spends several
// times longer on a frame and writes larger files.
unsigned char* DeflateWithZlib(unsigned char* data, int length, int* out_length, int) {
  // The worst-case size for this input, so compress2 cannot run out of room; it then lowers size
  // to the bytes really used.
  uLongf size = compressBound(static_cast<uLong>(length));
  auto* out = static_cast<unsigned char*>(std::malloc(size));
  if (!out || compress2(out, &size, data, static_cast<uLong>(length), 6) != Z_OK) {
    std::free(out);
    return nullptr;
  }
  *out_length = static_cast<int>(size);
  // stb frees this buffer itself with free(), hence malloc above.
  return out;
}

}  // namespace

// Has to come before the stb_image_write include, which otherwise falls back to its own
// compressor.
#define STBIW_ZLIB_COMPRESS DeflateWithZlib
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

namespace {

// A file larger than this is refused before it is read: no picture of the game comes near it.
constexpr std::uintmax_t kMostPngBytes = 256u << 20;

}  // namespace

std::optional<DecodedImage> DecodePngFile(const std::filesystem::path& path, std::string& error) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  // The size limit also keeps the byte count within the int that stb takes further down.
  if (ec || size > kMostPngBytes) {
    error = path.string() + (ec ? ": cannot be read" : ": too large for a picture");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  // The iterators read the buffer directly, so a file that failed to open shows up here through
  // the stream's fail bit, not as an empty picture.
  if (!in.good() && !in.eof()) {
    error = path.string() + ": cannot be read";
    return std::nullopt;
  }
  int w = 0, h = 0, channels = 0;
  // One layout whatever the file holds (palette, grey, RGB, 16 bits): bytes R, G, B, A.
  unsigned char* rgba = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h,
                                              &channels, STBI_rgb_alpha);
  if (!rgba) {
    error = path.string() + ": not a readable PNG (" + stbi_failure_reason() + ")";
    return std::nullopt;
  }
  DecodedImage image;
  image.width = w;
  image.height = h;
  // Four bytes a pixel, rows packed without padding; copied so that stb's own buffer can be
  // released at once.
  image.rgba.assign(rgba, rgba + static_cast<size_t>(w) * h * 4);
  stbi_image_free(rgba);
  return image;
}

void InstallPngDecoder(Engine& engine) {
  engine.resources().Cache<RenderAssets>().SetImageDecoder(DecodePngFile);
}

bool WritePngFile(SDL_Surface* surface, const std::filesystem::path& path, std::string& error) {
  // Converts to bytes in R, G, B, A order whatever the surface's format, and yields a copy that is
  // freed below. A null surface ends as "no picture".
  SDL_Surface* rgba =
      surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (!rgba) {
    error = surface ? SDL_GetError() : "no picture";
    return false;
  }
  std::vector<unsigned char> png;
  // One filter for every row, the one that suits rendered frames, rather than trying all five.
  stbi_write_force_png_filter = 4;
  SDL_LockSurface(rgba);
  // The pitch is passed as the row stride, because a surface's rows may be longer than width * 4.
  const int written = stbi_write_png_to_func(
      [](void* to, void* data, int bytes) {
        auto* out = static_cast<std::vector<unsigned char>*>(to);
        const auto* from = static_cast<const unsigned char*>(data);
        out->insert(out->end(), from, from + bytes);
      },
      &png, rgba->w, rgba->h, 4, rgba->pixels, rgba->pitch);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  if (!written) {
    error = "the picture cannot be encoded";
    return false;
  }
  // Opened only once encoding has succeeded, so a failed encode leaves an existing file as it was.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Closing flushes what is still buffered, so the check after it also catches a write that fails
  // this late.
  out.close();
  if (!out) {
    error = "the file cannot be written";
    return false;
  }
  return true;
}

SDL_Surface* LoadPngSurface(const std::filesystem::path& path) {
  std::string error;
  const std::optional<DecodedImage> image = DecodePngFile(path, error);
  if (!image) {
    // Callers find the reason through SDL_GetError(). The "%s" keeps a percent sign in the path
    // from being read as a format.
    SDL_SetError("%s", error.c_str());
    return nullptr;
  }
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, image->width, image->height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  SDL_LockSurface(s);
  // Copied row by row because the surface's pitch may exceed the packed width * 4. The caller owns
  // the returned surface.
  for (int y = 0; y < image->height; ++y)
    std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                image->rgba.data() + static_cast<size_t>(y) * image->width * 4,
                static_cast<size_t>(image->width) * 4);
  SDL_UnlockSurface(s);
  return s;
}

}  // namespace engine
