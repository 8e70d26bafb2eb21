/*
 * Runs the game in a browser page and answers the page's questions about it as JSON. Start loads
 * the first level; after that each Frame call draws one frame through the window and lets
 * AfterFrame follow scene changes, report saves and show waiting notices. While hidden_ is set,
 * Frame does nothing. The dig and control queries share ToCanvas, which turns view coordinates
 * into the canvas positions a pointer would use.
 */
#include "app/web/web_game.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>

#include "app/autoplay.h"
#include "app/web/sqlite_sync_counter.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "screens/message_box.h"
#include "screens/play_hud.h"

namespace kavro_web {

namespace {
// The engine's fixed physics step, seconds: a recorded dig's waits are counted in these steps.
constexpr double kRecordedStep = 0.02;
}  // namespace

WebGame::WebGame(const kavro_app::GameOptions& options) : options_(options) {
  window_ = std::make_unique<kavro_app::DesktopWindow>(options_);
}

WebGame::~WebGame() = default;

bool WebGame::Start(std::string& error) {
  if (!window_->ok()) {
    error = "no canvas could be drawn on";
    return false;
  }
  const engine::Result<int> loaded = window_->session().LoadFirstLevel(options_.level);
  if (!loaded) error = loaded.error().Text();
  return loaded.ok();
}

void WebGame::Frame() {
  if (hidden_) return;
  window_->Frame();
  AfterFrame();
}

void WebGame::AfterFrame() {
  engine::Engine& eng = window_->session().engine();
  // A watcher belongs to one level, so a new scene name brings a new one, and its frame numbers
  // start at 0 again.
  if (eng.activeScene().name != scene_) {
    scene_ = eng.activeScene().name;
    scene_frames_ = 0;
    watcher_ = std::make_unique<kavro_app::LevelResultWatcher>(window_->session().level());
  }
  if (watcher_) watcher_->AfterFrame(scene_frames_);
  ++scene_frames_;
  // The time is taken once: after it is stored the value is no longer negative. A held picture
  // delays it, so the page is told when the level can really be seen.
  if (first_level_ms_ < 0 && eng.activeScene().build_index > 0 && !eng.pictureHeld()) {
    first_level_ms_ = emscripten_get_now();
    EM_ASM({
      if (Module['kavroShown']) Module['kavroShown']();
    });
  }

  // Several syncs within one frame make one request: going from 5 to 8 sends just 8. The total is
  // passed as a double because that is JavaScript's number type, exact for whole numbers up to
  // 2^53.
  const uint64_t syncs = SqliteSyncCounter::syncs();
  if (syncs != syncs_told_) {
    syncs_told_ = syncs;
    EM_ASM({ Module['kavroSaves'].request($0); }, static_cast<double>(syncs));
  }
  save_notice_.AfterFrame();
  // At most one queued notice is shown per frame, and it stays queued until a message box exists.
  // It is erased last because the call and the log line still read it.
  if (!notices_.empty()) {
    if (pqutil::MessageBox* box = pqutil::MessageBox::Singleton()) {
      box->Show(notices_.front());
      engine::Log::Info("[WebGame] told the player: {}", notices_.front());
      notices_.erase(notices_.begin());
    }
  }
}

void WebGame::SetHidden(bool hidden) {
  if (hidden == hidden_) return;
  // The pass at the end goes straight to the window, since Frame() would return at once with
  // hidden_ set; AfterFrame does not run for it.
  hidden_ = hidden;
  // The same as a minimised desktop window: no catch-up of the hidden time on return.
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(window_->window());
  e.window.event = hidden ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED;
  SDL_PushEvent(&e);
  // The window handles it in its next pass; a hidden tab runs no passes, so one runs now.
  window_->Frame();
}

std::string WebGame::StateJson() const {
  engine::Engine& eng = window_->session().engine();
  nlohmann::ordered_json j;
  j["scene"] = eng.activeScene().name;
  j["level"] = eng.activeScene().build_index;
  j["result"] = watcher_ ? watcher_->summary().result : "running";
  j["data"] = engine::PlayerPrefs::GetInt("data");
  j["coins"] = engine::PlayerPrefs::GetInt(Kavro::PlayHud::kCoinKey);
  j["frames"] = eng.clock().frame_count;
  j["first_level_ms"] = first_level_ms_;
  j["saved"] = engine::PlayerPrefs::Status().saved();
  return j.dump();
}

// The index counts from 0 over the sections that contain a drag. Without a camera, without a
// loadable dig or with an index past the last one, the answer is an empty object.
std::string WebGame::ReferenceDigJson(int index) const {
  engine::Engine& eng = window_->session().engine();
  nlohmann::json j = nlohmann::json::object();
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return j.dump();
  Kavro::Solution solution;
  try {
    solution = kavro_app::LoadReferenceDig(eng.resources(), eng.activeScene().name);
  } catch (const std::exception& e) {
    engine::Log::Warning("[WebGame] {}", e.what());
    return j.dump();
  }
  int dig = 0;
  double wait = 0;
  for (const auto& section : solution.sectionList) {
    // Sections without drags add to the wait of the next dig: 10 frames without a drag and then 25
    // in the dig's own section give 35 * 0.02 = 0.7 seconds.
    wait += static_cast<double>(section.playbackFrames.size()) * kRecordedStep;
    if (section.dragList.empty()) continue;
    // Passing over an earlier dig resets the wait, so the reported time runs from the previous dig
    // and not from the start of the level.
    if (dig++ != index) {
      wait = 0;
      continue;
    }
    j["wait_seconds"] = wait;
    j["points"] = nlohmann::json::array();
    for (const auto& d : section.dragList) {
      const engine::Vec2 screen = camera->WorldToScreenPoint({d.ToVector2(), 0}).xy();
      const auto [x, y] = ToCanvas(screen.x, screen.y);
      j["points"].push_back({x, y});
    }
    break;
  }
  return j.dump();
}

// Turns a point in the view, y up, into window units, y down. With an 800x1600 view filling the
// output and a 400x800 window, (200, 400) becomes (100, 600): x is halved, and y is (1600 - 400) /
// 2.
std::pair<float, float> WebGame::ToCanvas(float x, float y) const {
  int ww = 1, wh = 1, dw = 1, dh = 1;
  SDL_GetWindowSize(window_->window(), &ww, &wh);
  SDL_GetRendererOutputSize(SDL_GetRenderer(window_->window()), &dw, &dh);
  const SDL_Rect& view = window_->view();
  return {(static_cast<float>(view.x) + x) * static_cast<float>(ww) /
              static_cast<float>(std::max(dw, 1)),
          (static_cast<float>(view.y + view.h) - y) * static_cast<float>(wh) /
              static_cast<float>(std::max(dh, 1))};
}

std::string WebGame::ControlRectJson(const std::string& path) const {
  nlohmann::json j = nlohmann::json::object();
  engine::GameObject* control = window_->session().engine().Find(path);
  // A missing or inactive control gives an empty object, so the page can tell it from a control
  // with a rectangle.
  if (!control || !control->activeInHierarchy()) return j.dump();
  const auto* rect = control->GetComponent<engine::RectTransform>();
  if (!rect) return j.dump();
  const engine::Rect& r = rect->screenRect();
  // The view's y axis points up: the rectangle's top is its y + height.
  const auto [left, top] = ToCanvas(r.x, r.y + r.height);
  const auto [right, bottom] = ToCanvas(r.x + r.width, r.y);
  j = {{"x", left}, {"y", top}, {"w", right - left}, {"h", bottom - top}};
  return j.dump();
}

}  // namespace kavro_web
