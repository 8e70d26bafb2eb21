// OffscreenRenderer: draws frames of a running engine into memory with SDL's software renderer,
// with no window and no video driver, for screenshots of headless runs, the level renderer tool,
// tests and benchmarks.
//
// RenderFrameToPng is the one-call form the headless runner uses after its last frame.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "app/game_session.h"
#include "engine/backend/sdl/sdl_scene_renderer.h"
#include "engine/core/engine.h"

namespace engine {
class UiSystem;
}

namespace kavro_app {

class OffscreenRenderer {
 public:
  // `keep_back_layer` off draws every frame whole, as a GPU renderer does (the look each cached
  // frame must match).
  OffscreenRenderer(int width, int height, bool keep_back_layer = true);
  ~OffscreenRenderer();
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Draws the engine's current scene (and the interface of `ui`, when given) at this size. The
  // engine's screen size is this size while drawing and is put back afterwards.
  void Render(engine::Engine& engine, engine::UiSystem* ui);
  // The last frame as RGBA bytes, top row first.
  const uint8_t* pixels() const;
  // RGBA of pixel (x, y), y counted from the top.
  uint32_t PixelRGBA(int x, int y) const;
  // False with a logged error naming the file when it cannot be written.
  bool SavePng(const std::filesystem::path& path) const;

  engine::SdlSceneRenderer& scene() { return *scene_; }

 private:
  int width_, height_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<engine::SdlSceneRenderer> scene_;
};

// Writes what the session's camera sees now (with the interface, when the engine has a
// UiSystem) as a w x h PNG. False, with a logged error, when the picture cannot be made or saved.
bool RenderFrameToPng(GameSession& session, const std::filesystem::path& path, int w, int h);

// Writes an SDL surface as PNG, creating missing folders; false (logged) on failure.
bool SaveSurfacePng(SDL_Surface* surface, const std::filesystem::path& path);

}  // namespace kavro_app
