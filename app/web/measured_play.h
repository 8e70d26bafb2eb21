// MeasuredPlay: a level's reference dig played in the game's window at a fixed frame time, with
// the wall time of every frame (events, the engine's frame, drawing and presenting) recorded. The
// browser build runs it for `?measure`, the native measuring program in a desktop window, so the
// same play gives both sides of the comparison.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/desktop/desktop_window.h"
#include "app/game_options.h"
#include "app/level_result.h"
#include "app/play_script.h"
#include "app/web/frame_times.h"

namespace kavro_web {

class MeasuredPlay {
 public:
  // `options.level` is played with its reference dig for `options.frames` frames (1100 when
  // unset), or until its outcome is decided.
  explicit MeasuredPlay(const kavro_app::GameOptions& options);
  ~MeasuredPlay();
  MeasuredPlay(const MeasuredPlay&) = delete;
  MeasuredPlay& operator=(const MeasuredPlay&) = delete;

  // Empty when the level started; the reason otherwise.
  const std::string& error() const { return error_; }
  // One frame; false once the run is over (or could not start).
  bool Step();
  bool done() const { return done_; }
  const FrameTimes& times() const { return times_; }
  // "won", "lost" or "running", as the level decided it.
  std::string result() const;
  // The SDL renderer the window draws with.
  std::string renderer() const;
  kavro_app::DesktopWindow& window() { return *window_; }

 private:
  kavro_app::GameOptions options_;
  std::unique_ptr<kavro_app::DesktopWindow> window_;
  std::optional<kavro_app::ScriptPlayer> player_;
  std::optional<kavro_app::PlayScript> script_;
  std::unique_ptr<kavro_app::LevelResultWatcher> watcher_;
  FrameTimes times_;
  std::string error_;
  int frame_ = 0;
  int length_ = 1100;
  bool done_ = false;
};

}  // namespace kavro_web
