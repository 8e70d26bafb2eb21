// WebGame: the game in a browser tab. It owns the game's window (the page's canvas, drawn through
// WebGL by SDL's accelerated renderer) and runs one pass of it per animation frame; after each
// frame it tells the page when SQLite has committed something (so the saves are stored in
// IndexedDB), shows queued notices once the scene has its message box, and keeps what the page
// and its tests read: the level, its outcome, the stored level and coins, and the saves' state.
//
// A hidden tab pauses the game and its sound (the page suspends the audio context and stores the
// saves); a shown one resumes them unless the player had paused.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/desktop/desktop_window.h"
#include "app/game_options.h"
#include "app/level_result.h"
#include "app/save_problem_notice.h"

namespace kavro_web {

class WebGame {
 public:
  explicit WebGame(const kavro_app::GameOptions& options);
  ~WebGame();
  WebGame(const WebGame&) = delete;
  WebGame& operator=(const WebGame&) = delete;

  // Loads the first level (the saved one); false with `error` set when it cannot be loaded.
  bool Start(std::string& error);
  // One animation frame.
  void Frame();
  void SetHidden(bool hidden);
  // Shown in the game's message box after the next frame that has one.
  void Notice(const std::string& text) { notices_.push_back(text); }

  // {"scene","level","result","data","coins","frames","first_level_ms"} as JSON.
  std::string StateJson() const;
  // The `index`-th dig of the level's reference dig, as the finger would trace it now: points in
  // CSS pixels of the canvas, and the game seconds the recorded play waited before it. Empty
  // JSON object when the level has no such dig.
  std::string ReferenceDigJson(int index) const;
  // {"x","y","w","h"} in CSS pixels of the canvas: where the interface control at `path` (as
  // engine::Engine::Find takes it) is on screen now; an empty object when it is not shown.
  std::string ControlRectJson(const std::string& path) const;

 private:
  void AfterFrame();
  // CSS pixels of the canvas for a point of the view (bottom-left origin, drawable pixels).
  std::pair<float, float> ToCanvas(float x, float y) const;

  kavro_app::GameOptions options_;
  std::unique_ptr<kavro_app::DesktopWindow> window_;
  std::unique_ptr<kavro_app::LevelResultWatcher> watcher_;
  kavro_app::SaveProblemNotice save_notice_;
  std::vector<std::string> notices_;
  std::string scene_;  // the scene the watcher watches
  int scene_frames_ = 0;
  uint64_t syncs_told_ = 0;
  double first_level_ms_ = -1;  // page time when the first level was first drawn
  bool hidden_ = false;
};

}  // namespace kavro_web
