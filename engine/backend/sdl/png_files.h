// PNG files for the front end: the decoder installed in RenderAssets (a texture is decoded when
// something first draws it), screenshots written and read back.
//
// Decoded and encoded by stb_image and stb_image_write (Debian's libstb-dev), compiled into this
// file pair, rather than by SDL_image: the game's pictures are all PNG, and SDL_image links every
// codec it knows (JPEG, TIFF, WebP, AVIF, JPEG XL and their own dependencies), each loaded and
// relocated at every process start, headless runs included, for files the game never has. The
// browser build decodes with the same code.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/render_assets.h"

namespace engine {

class Engine;

// RGBA pixels of a PNG file, top row first; nullopt with `error` set ("<file>: <why>") when the
// file cannot be read or is not a PNG this decoder takes (larger than kMostPngSide a side, say).
std::optional<DecodedImage> DecodePngFile(const std::filesystem::path& path, std::string& error);
inline constexpr int kMostPngSide = 16384;

// Installs DecodePngFile in the assets of `engine`.
void InstallPngDecoder(Engine& engine);

// Writes `surface` (any format SDL converts from) as an RGBA PNG; false with `error` set.
bool WritePngFile(SDL_Surface* surface, const std::filesystem::path& path, std::string& error);

// A PNG file as an RGBA32 surface (the caller frees it); null when DecodePngFile fails.
SDL_Surface* LoadPngSurface(const std::filesystem::path& path);

}  // namespace engine
