// DecodeImageWithSdl: the image decoder the front end installs in RenderAssets (SDL_image), so the
// window and the headless software renderer show the same decoded art.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/render_assets.h"

namespace engine {

// RGBA pixels of a PNG (or any format SDL_image reads), top row first; nullopt with `error` set
// when the file cannot be read or decoded.
std::optional<DecodedImage> DecodeImageWithSdl(const std::filesystem::path& path,
                                               std::string& error);

// Installs DecodeImageWithSdl in the assets of `engine`.
void InstallSdlImageDecoder(class Engine& engine);

}  // namespace engine
