/*
 * Plays one level from a script and times its frames. The constructor opens the window, loads the
 * level, builds the script and then the watcher; a failure on the way stores the reason in error_
 * and sets done_, so Step returns false at once. Step feeds input, runs the frame, then asks the
 * watcher whether to go on.
 */
#include "app/web/measured_play.h"

#include <chrono>

#include "app/autoplay.h"

namespace kavro_web {

MeasuredPlay::MeasuredPlay(const kavro_app::GameOptions& options) : options_(options) {
  if (options_.frames) length_ = *options_.frames;
  window_ = std::make_unique<kavro_app::DesktopWindow>(options_);
  if (!window_->ok()) {
    error_ = "no window could be opened";
    done_ = true;
    return;
  }
  if (const engine::Result<int> loaded = window_->session().LoadFirstLevel(options_.level);
      !loaded) {
    error_ = loaded.error().Text();
    done_ = true;
    return;
  }
  try {
    script_ = kavro_app::BuildRunScript(options_, window_->session().engine());
  } catch (const std::exception& e) {
    error_ = e.what();
    done_ = true;
    return;
  }
  if (script_) player_.emplace(*script_, window_->session().input(), kavro_app::TapPlayOverlay);
  watcher_ = std::make_unique<kavro_app::LevelResultWatcher>(window_->session().level());
}

MeasuredPlay::~MeasuredPlay() = default;

bool MeasuredPlay::Step() {
  if (done_) return false;
  try {
    if (player_) player_->Feed(frame_);
  } catch (const kavro_app::ScriptError& e) {
    error_ = e.what();
    done_ = true;
    return false;
  }
  // Only the window's frame lies between the two clock readings; feeding the script and watching
  // the result are not counted.
  const auto start = std::chrono::steady_clock::now();
  window_->Frame(options_.frame_time);
  const auto end = std::chrono::steady_clock::now();
  times_.Add(std::chrono::duration<double, std::milli>(end - start).count());
  const bool decided = watcher_->AfterFrame(frame_);
  ++frame_;
  // With length_ 1100 the last frame is number 1099. A decided level runs on while its panel is
  // pending, but not past that limit.
  done_ = frame_ >= length_ || (decided && !watcher_->PanelPending());
  return !done_;
}

std::string MeasuredPlay::result() const {
  return watcher_ ? watcher_->summary().result : "running";
}

std::string MeasuredPlay::renderer() const {
  SDL_Renderer* r = window_ && window_->window() ? SDL_GetRenderer(window_->window()) : nullptr;
  SDL_RendererInfo info;
  if (!r || SDL_GetRendererInfo(r, &info) != 0) return "none";
  return info.name;
}

}  // namespace kavro_web
