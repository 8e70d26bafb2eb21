/*
 * Runs the game in an SDL window, from opening it to filling in the run's summary. RunDesktop
 * loads the first level, then on each pass feeds scripted and hint input, calls Frame, and paces
 * the loop. Frame drains the SDL events, measures real time, steps the engine unless it is paused,
 * and draws. UpdateView works out one view rectangle that input, engine and drawing share, so a
 * touch lands where the picture shows it. The player's pause and minimising are kept as separate
 * flags, so ending one does not end the other.
 */
#include "app/desktop/desktop_window.h"
#include "app/save_problem_notice.h"

#include <cmath>
#include <vector>

#include "app/autoplay.h"
#include "app/desktop/bare_collider_colors.h"
#include "app/desktop/offscreen_renderer.h"
#include "app/hint_tracer.h"
#include "app/play_script.h"
#include "app/solution_recording.h"
#include "engine/audio/audio_types.h"
#include "engine/audio/wav_recording_output.h"
#include "engine/backend/sdl/sdl_audio_output.h"
#include "engine/backend/sdl/sdl_controller_haptics.h"
#include "engine/core/log.h"
#include "engine/input/input_module.h"
#include "engine/ui/ui_types.h"
#include "game/ports/play_canvas.h"

namespace kavro_app {

namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
}

// An early return leaves renderer_ null, which is what ok() tests. The session is made first
// because the input adapter is built on its input module, and so session() can be used even when
// no window opened.
DesktopWindow::DesktopWindow(const GameOptions& options) : options_(options) {
  session_ = std::make_unique<GameSession>(options);
  input_ = std::make_unique<engine::SdlInput>(session_->input());
  // The mouse is fed as finger 0 and the pointer both; the input module must not copy one into
  // the other again.
  session_->input().simulateMouseWithTouches = false;

  // SDL's own copying between mouse and touch is turned off as well, or one press could arrive
  // twice.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    engine::Log::Error("no window can be opened: {}", SDL_GetError());
    return;
  }
  window_ = SDL_CreateWindow(
      "Kavro", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(90, options.window_width),
      std::max(160, options.window_height), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    engine::Log::Error("no window can be opened: {}", SDL_GetError());
    return;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) {
    engine::Log::Warning("no accelerated renderer ({}); drawing in software", SDL_GetError());
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    engine::Log::Error("no renderer for the window: {}", SDL_GetError());
    return;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    // Asking for vsync does not mean getting it, so the flag is read back from the renderer; Pace
    // sleeps only when it is false.
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    const bool accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    engine::Log::Info("drawing with the {} renderer ({}){}", info.name,
                      accelerated ? "accelerated" : "software", vsync_ ? ", vsync" : "");
  }
  scene_ = std::make_unique<engine::SdlSceneRenderer>(renderer_);
  scene_->bareColliderColor = BareColliderColor;
  session_->haptics().SetDevice(std::make_unique<engine::SdlControllerHaptics>());
  // A real device is tried first. If there is none and no output path was given, the session keeps
  // the output it already has.
  if (auto out = engine::SdlAudioOutput::Open(options.audio_out)) {
    session_->audio().SetOutput(std::move(out));
  } else if (!options.audio_out.empty()) {
    // Without a device the recording is mixed in game time, as in a headless run.
    auto recording = std::make_unique<engine::WavRecordingOutput>(options.audio_out);
    if (recording->ok())
      session_->audio().SetOutput(std::move(recording));
    else
      engine::Log::Error("the sound of the run cannot be written to {}",
                         options.audio_out.string());
  }
  UpdateView();
  // Both clocks start after the set-up, so the first pass does not count the time spent opening
  // the window.
  last_counter_ = pace_counter_ = SDL_GetPerformanceCounter();
}

DesktopWindow::~DesktopWindow() {
  // The scene goes while every module it talks to still exists.
  if (session_) session_->engine().DestroyAllObjects();
  // The scene renderer draws through renderer_, and renderer_ belongs to window_, so they are
  // released in that order.
  scene_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  session_.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::filesystem::path DesktopWindow::ScreenshotFolder() const {
  return session_->engine().persistentDataPath() / "screenshots";
}

void DesktopWindow::UpdateView() {
  if (!renderer_) return;
  int dw = 1, dh = 1, ww = 1, wh = 1;
  SDL_GetRendererOutputSize(renderer_, &dw, &dh);
  SDL_GetWindowSize(window_, &ww, &wh);
  // The game fills any window from a tall phone (9:19.5) to a tablet (3:4); a window beyond
  // those is letterboxed to the nearest of the two, as the layout is made for that range.
  const float aspect = static_cast<float>(dw) / static_cast<float>(std::max(dh, 1));
  // A 540 x 960 drawable has aspect 0.5625, inside the range, and is filled whole. A 1000 x 1000
  // one has aspect 1, above 0.75, and gets a 3:4 view.
  constexpr float kTallest = 9.0f / 19.5f, kWidest = 3.0f / 4.0f;
  if (aspect < kTallest)
    view_ = engine::LetterboxRect(dw, dh, 90, 195);
  else if (aspect > kWidest)
    view_ = engine::LetterboxRect(dw, dh, 3, 4);
  else
    view_ = SDL_Rect{0, 0, dw, dh};
  // The two factors are drawable pixels per window unit: a 540-wide window with a 1080-wide
  // drawable gives 2. They differ from 1 on high-DPI screens, where the window size and the
  // renderer's output size are not the same.
  input_->SetView(view_, static_cast<float>(dw) / static_cast<float>(std::max(ww, 1)),
                  static_cast<float>(dh) / static_cast<float>(std::max(wh, 1)), ww, wh);
  // The engine is given the view's size, not the window's, so the letterbox bars are no part of
  // its screen.
  session_->engine().SetScreenSize(view_.w, view_.h);
}

void DesktopWindow::HandleKey(const SDL_KeyboardEvent& k) {
  // Holding a key down must not flip fullscreen or pause again and again.
  if (k.repeat) return;
  const SDL_Keycode key = k.keysym.sym;
  if (key == SDLK_F11 || (key == SDLK_RETURN && (k.keysym.mod & KMOD_ALT))) {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else if (key == SDLK_F10) {
    show_fps_ = !show_fps_;
  } else if (key == SDLK_F12) {
    // Only a request: Frame saves the picture after its next draw, so a press made while the
    // picture is held waits.
    screenshot_requested_ = true;
  } else if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
    // The play screen pauses on it; elsewhere it is every screen's back action.
    if (auto* hud = session_->engine().FindObjectOfType<Kavro::PlayCanvas>();
        hud && hud->BackPressed())
      return;
    int answered = 0;
    // Dead and inactive roots are not asked. The answers are summed over the remaining roots, and
    // only a total of zero makes the key toggle pause.
    for (auto& root : session_->engine().roots())
      if (root->alive() && root->activeInHierarchy())
        answered += root->BroadcastMessage("BackButtonTapped");
    if (answered == 0) {
      paused_ = !paused_;
      session_->engine().SetApplicationPaused(paused_);
    }
  }
}

void DesktopWindow::HandleEvent(const SDL_Event& e) {
  // Input gets the first look at each event; whatever it claims goes no further.
  if (input_->Handle(e)) return;
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_KEYDOWN:
      HandleKey(e.key);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          UpdateView();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimised_ = true;
          // The release of a held finger may never reach a minimised window, so the fingers are
          // let go here.
          input_->CancelAll();
          session_->engine().SetApplicationPaused(true);
          session_->audio().output()->SetPaused(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          // A window can be maximised without having been minimised, and then there is nothing to
          // resume.
          if (minimised_) {
            minimised_ = false;
            // A pause the player made with Esc outlasts minimising and restoring.
            if (!paused_) session_->engine().SetApplicationPaused(false);
            session_->audio().output()->SetPaused(false);
            last_counter_ = SDL_GetPerformanceCounter();  // no catch-up for the minimised time
          }
          UpdateView();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          input_->CancelAll();
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void DesktopWindow::Frame(float dt) {
  if (!ok()) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  const uint64_t now = SDL_GetPerformanceCounter();
  const double real =
      static_cast<double>(now - last_counter_) / static_cast<double>(SDL_GetPerformanceFrequency());
  last_counter_ = now;
  // A running average that gives the newest frame a tenth of the weight. From 0 at a steady 60 fps
  // it reads 6, then 11.4, and climbs towards 60.
  if (real > 0) fps_ = fps_ * 0.9 + (1.0 / real) * 0.1;
  // Events were still drained above, so the restore event can end this state; the sleep keeps the
  // loop from spinning meanwhile.
  if (minimised_) {
    SDL_Delay(50);
    return;
  }
  UpdateView();
  if (!paused_) {
    // A caller's positive dt is used as given. Real time is capped, so after a 2 s stall the game
    // moves on by 0.1 s only.
    const float step = dt > 0 ? dt : static_cast<float>(std::min(real, 0.1));
    session_->engine().Frame(step);
  }
  // An incomplete picture (a level still being set up) is not shown: the window keeps the last.
  if (session_->engine().pictureHeld()) return;
  Draw();
  // This comes before the present: SaveScreenshot draws the frame again, which leaves a whole
  // picture in the back buffer to show.
  if (screenshot_requested_) {
    screenshot_requested_ = false;
    const auto path =
        ScreenshotFolder() / ("kavro-" + std::to_string(++screenshot_number_) + ".png");
    if (SaveScreenshot(path)) engine::Log::Info("screenshot saved to {}", path.string());
  }
  SDL_RenderPresent(renderer_);
}

void DesktopWindow::Draw() {
  // The clear covers the whole drawable, which makes the bars outside the view black.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderClear(renderer_);
  scene_->overlayText =
      show_fps_ ? std::to_string(static_cast<int>(std::lround(fps_))) + " fps" : "";
  if (paused_) scene_->overlayText += show_fps_ ? "  paused" : "paused";
  scene_->Draw(session_->engine(), &session_->ui(), view_);
}

void DesktopWindow::Pace() {
  if (vsync_) return;
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  const double spent = static_cast<double>(SDL_GetPerformanceCounter() - pace_counter_) / freq;
  // The cast drops the fraction: with 10 ms spent, 6.67 ms remain and the sleep asked for is 6 ms.
  if (spent < kFrameSeconds) SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000.0));
  pace_counter_ = SDL_GetPerformanceCounter();
}

bool DesktopWindow::SaveScreenshot(const std::filesystem::path& path) {
  if (!ok()) return false;
  // The surface has the size of the view and only the view is read into it, so a screenshot has no
  // letterbox bars.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, view_.w, view_.h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  bool saved = false;
  // What was presented is gone from the back buffer: draw the frame again and read that.
  Draw();
  if (SDL_RenderReadPixels(renderer_, &view_, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0)
    saved = SaveSurfacePng(s, path);
  else
    engine::Log::Error("screenshot {} cannot be read back: {}", path.string(), SDL_GetError());
  SDL_FreeSurface(s);
  return saved;
}

int RunDesktop(const GameOptions& options, nlohmann::ordered_json& summary) {
  DesktopWindow window(options);
  // No level is loaded when the window failed to open.
  const engine::Result<int> loaded =
      window.ok() ? window.session().LoadFirstLevel(options.level)
                  : engine::Result<int>(engine::Error::Text("no window could be opened"));
  const int level = loaded ? *loaded : window.session().FirstLevel(options.level);
  // Filled in before any early return, so a failed run still reports each of these keys.
  summary = {{"level", level}, {"scene", ""}, {"result", "running"}, {"frames", 0}};
  if (!window.ok()) {
    summary["result"] = "error";
    summary["error"] = "no window could be opened";
    return 1;
  }
  engine::Engine& eng = window.session().engine();
  if (!loaded) {
    engine::Log::Error("cannot start level {}: {}", level, loaded.error().Text());
    summary["result"] = "error";
    summary["error"] = loaded.error().Text();
    return 1;
  }
  // --script and --autoplay play in the window as they do headless, alongside the player's own
  // input; their frames count from the level's first frame.
  std::optional<PlayScript> script;
  // This has to follow the loading of the level, since --autoplay looks up the dig by the active
  // scene's name.
  try {
    script = BuildRunScript(options, eng);
  } catch (const std::exception& e) {
    engine::Log::Error("{}", e.what());
    summary["result"] = "error";
    summary["error"] = e.what();
    return 1;
  }
  std::optional<ScriptPlayer> player;
  if (script) player.emplace(*script, window.session().input(), TapPlayOverlay);
  std::optional<SolutionRecording> recording;
  if (!options.record.empty()) recording.emplace(options.record);
  std::optional<HintTracer> tracer;
  if (options.hint) tracer.emplace(window.session().input());
  SaveProblemNotice save_notice;
  int64_t frames = 0;
  // `frames` counts passes of this loop, including those spent paused or minimised, when the
  // engine is not stepped.
  while (!window.quitRequested() && (!options.frames || frames < *options.frames)) {
    if (player) {
      try {
        player->Feed(static_cast<int>(frames));
      } catch (const ScriptError& e) {
        engine::Log::Error("{}", e.what());
        // A script error ends the scripted input only; the game goes on for the player and the
        // result does not become an error.
        player.reset();
      }
    }
    if (tracer) {
      try {
        tracer->Feed(static_cast<int>(frames));
      } catch (const ScriptError& e) {
        engine::Log::Error("{}", e.what());
        tracer.reset();
      }
    }
    // A run of a set number of frames uses a fixed step, so game time does not depend on the
    // machine's speed. Zero asks Frame for real time.
    window.Frame(options.frames ? options.frame_time : 0.0f);
    if (recording) recording->AfterFrame();
    window.Pace();
    save_notice.AfterFrame();
    ++frames;
  }
  // A picture that cannot be written makes the whole run an error with exit code 1, even though it
  // played to its end.
  if (!options.screenshot.empty() && !window.SaveScreenshot(options.screenshot)) {
    summary["result"] = "error";
    summary["error"] = "screenshot " + options.screenshot.string() + " could not be written";
  }
  // Read again after the loop, because play may have moved on to another level.
  summary["level"] = eng.activeScene().build_index;
  summary["scene"] = eng.activeScene().name;
  summary["frames"] = eng.clock().frame_count;
  return summary["result"] == "error" ? 1 : 0;
}

}  // namespace kavro_app
