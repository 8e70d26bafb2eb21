/*
 * Draws engine frames into an SDL surface in memory and writes surfaces out as PNG files. The
 * constructor stacks a software renderer on the surface and a scene renderer on that; if either of
 * the first two fails, ok() is false and scene() must not be used. Render leaves its frame in the
 * surface, where the pixel readers and SavePng find it.
 */
#include "app/desktop/offscreen_renderer.h"

#include <algorithm>

#include "app/desktop/bare_collider_colors.h"
#include "engine/backend/sdl/png_files.h"
#include "engine/core/log.h"
#include "engine/ui/ui_system.h"

namespace kavro_app {

// Sizes are clamped, not refused: a width of 0 becomes 1 and 10000 becomes 8192, so callers should
// read the size back.
OffscreenRenderer::OffscreenRenderer(int width, int height, bool keep_back_layer)
    : width_(std::clamp(width, 1, 8192)), height_(std::clamp(height, 1, 8192)) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface_) {
    engine::Log::Error("off-screen frame of {} x {} cannot be made: {}", width_, height_,
                       SDL_GetError());
    return;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    engine::Log::Error("software renderer cannot start: {}", SDL_GetError());
    return;
  }
  // Told no output format, the scene renderer keeps no back layer.
  scene_ = std::make_unique<engine::SdlSceneRenderer>(
      renderer_, keep_back_layer ? surface_->format->format : Uint32{SDL_PIXELFORMAT_UNKNOWN});
  scene_->bareColliderColor = BareColliderColor;
}

OffscreenRenderer::~OffscreenRenderer() {
  // Released in reverse order of making, as each layer draws into the one below.
  scene_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenRenderer::Render(engine::Engine& engine, engine::UiSystem* ui) {
  if (!ok()) return;
  const int ow = engine.screenWidth(), oh = engine.screenHeight();
  engine.SetScreenSize(width_, height_);
  scene_->Draw(engine, ui, SDL_Rect{0, 0, width_, height_});
  // SDL may queue drawing; the flush finishes it before the surface's memory is read directly.
  SDL_RenderFlush(renderer_);
  engine.SetScreenSize(ow, oh);
}

const uint8_t* OffscreenRenderer::pixels() const {
  return surface_ ? static_cast<const uint8_t*>(surface_->pixels) : nullptr;
}

uint32_t OffscreenRenderer::PixelRGBA(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  // Rows are `pitch` bytes apart, which may be more than four times the width.
  const uint8_t* p =
      pixels() + static_cast<size_t>(y) * surface_->pitch + static_cast<size_t>(x) * 4;
  // Red ends up in the top byte, so opaque red is 0xFF0000FF.
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

bool SaveSurfacePng(SDL_Surface* surface, const std::filesystem::path& path) {
  if (!surface) return false;
  std::error_code ec;
  // A folder that cannot be made is not reported here; the write below then fails and logs the
  // path.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::string error;
  if (!engine::WritePngFile(surface, path, error)) {
    engine::Log::Error("screenshot {} cannot be written: {}", path.string(), error);
    return false;
  }
  return true;
}

bool OffscreenRenderer::SavePng(const std::filesystem::path& path) const {
  return SaveSurfacePng(surface_, path);
}

bool RenderFrameToPng(GameSession& session, const std::filesystem::path& path, int w, int h) {
  OffscreenRenderer off(w, h);
  if (!off.ok()) return false;
  off.Render(session.engine(), engine::UiSystem::Current());
  return off.SavePng(path);
}

}  // namespace kavro_app
