// DesktopWindow: the game in a window. It owns the game session with its interface and audio
// systems, the SDL window and renderer, and turns SDL events into input; Frame() is one pass of
// the loop (events, one engine frame, drawing, present), so tests can drive it frame by frame.
//
// Window: 9:16 portrait at the options' size, resizable with the view letterboxed, high-DPI
// aware. Keys: F11 or Alt+Enter fullscreen, F10 frame-rate read-out, F12 screenshot into the
// player's data folder (screenshots/), Esc back (a behaviour answering "BackButtonTapped") or,
// when nobody answers, pause. Minimising pauses the game; losing focus lets go of every finger.
// Frames are paced to 60 per second: by vsync where the renderer has it, by a timer otherwise.
#pragma once

#include <SDL.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game_options.h"
#include "app/game_session.h"
#include "engine/audio/audio_system.h"
#include "engine/backend/sdl/sdl_input.h"
#include "engine/backend/sdl/sdl_scene_renderer.h"
#include "engine/ui/ui_system.h"

namespace kavro_app {

class DesktopWindow {
 public:
  explicit DesktopWindow(const GameOptions& options);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // False when no window could be opened (the reason is logged).
  bool ok() const { return renderer_ != nullptr; }
  GameSession& session() { return *session_; }
  engine::UiSystem& ui() { return session_->ui(); }
  SDL_Window* window() const { return window_; }
  // The letterboxed view inside the drawable, renderer pixels.
  const SDL_Rect& view() const { return view_; }

  // One pass of the loop. dt <= 0: the real time since the last pass (capped at 0.1 s).
  void Frame(float dt = 0);
  // Waits out the rest of a 1/60 s frame when the renderer has no vsync.
  void Pace();
  bool quitRequested() const { return quit_; }
  bool paused() const { return paused_; }
  // The current frame as PNG (drawn again and read back from the renderer); false on failure.
  bool SaveScreenshot(const std::filesystem::path& path);
  // Where F12 puts screenshots.
  std::filesystem::path ScreenshotFolder() const;

 private:
  void HandleEvent(const SDL_Event& e);
  void HandleKey(const SDL_KeyboardEvent& k);
  void UpdateView();
  void Draw();

  GameOptions options_;
  std::unique_ptr<GameSession> session_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<engine::SdlSceneRenderer> scene_;
  std::unique_ptr<engine::SdlInput> input_;
  SDL_Rect view_{0, 0, 1, 1};
  bool vsync_ = false;
  bool quit_ = false;
  bool paused_ = false;
  bool minimised_ = false;
  bool show_fps_ = false;
  bool screenshot_requested_ = false;
  uint64_t last_counter_ = 0;
  uint64_t pace_counter_ = 0;
  double fps_ = 0;
  int screenshot_number_ = 0;
};

// The desktop game until the window closes (or options.frames frames have run). Fills `summary`
// like the headless run; returns the process exit code.
int RunDesktop(const GameOptions& options, nlohmann::ordered_json& summary);

}  // namespace kavro_app
