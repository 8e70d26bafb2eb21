// Levels played the way the desktop game's headless runner plays them, for the benchmarks that
// measure whole frames: a GameSession (interface, audio, HUD, level context), the level loaded
// as the game loads it (at the end of a frame) and its reference dig fed as touches, one drag
// point per frame, inside the frames measured.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/desktop/offscreen_renderer.h"
#include "app/game_session.h"
#include "app/play_script.h"

namespace bench_support {

// Thread CPU seconds: what the benchmarks time frames with, as the rest of the suite reports CPU
// time (steadier than wall time on a shared machine).
double ThreadSeconds();

class LevelRun {
 public:
  // A fresh session (its own preference folder) with `build_index` requested; nothing has run.
  explicit LevelRun(int build_index);
  ~LevelRun();

  // From now on each frame is also drawn, as a window shows it: on the software renderer into a
  // frame of the session's window size. False when no software renderer can be made.
  bool DrawFrames();
  // One frame: this frame's script events, then the engine's frame at 60 frames per second, then
  // (see DrawFrames) its drawing.
  void Frame();
  // The CPU seconds the last frame's drawing took; 0 when frames are not drawn.
  double lastDrawSeconds() const { return last_draw_; }
  // The drawing of DrawFrames; null before it.
  kavro_app::OffscreenRenderer* drawing() { return drawing_.get(); }
  // Play has begun: the play tap has reached the game manager.
  bool playing() const;
  int frame() const { return frame_; }
  float frameTime() const;
  kavro_app::GameSession& session() { return *session_; }

 private:
  std::string userdir_;
  std::unique_ptr<kavro_app::GameSession> session_;
  std::optional<kavro_app::PlayScript> script_;
  std::unique_ptr<kavro_app::ScriptPlayer> player_;
  std::unique_ptr<kavro_app::OffscreenRenderer> drawing_;
  int frame_ = 0;
  double last_draw_ = 0;
};

// The level whose autoplay costs the most CPU per game second over its first kSampleSeconds,
// measured once per process over every "Level" scene of the build list (or the scene named by
// $KAVRO_BENCH_LEVEL, taken without measuring). The name, then index.
struct HeaviestLevel {
  int build_index = -1;
  std::string scene;
};
const HeaviestLevel& MeasuredHeaviestLevel();

}  // namespace bench_support
