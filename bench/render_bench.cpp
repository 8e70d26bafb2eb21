// One frame of the heaviest level (level 30: the tallest soil map, every kind of piece) drawn on
// the software renderer, against the frame budget of a 60 Hz display. The budget side waits out
// 16.7 ms, so the printed ratio is the share of a frame the drawing takes. The frame drawn is one
// from the middle of the level's reference dig, as a player sees it: tunnels cut, balls rolling
// and spread down the soil, the interface on top.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/autoplay.h"
#include "app/desktop/offscreen_renderer.h"
#include "app/game_options.h"
#include "app/game_session.h"
#include "engine/core/log.h"
#include "engine/ui/ui_system.h"

namespace {

constexpr int kHeaviestLevel = 30;
// Frames of the reference dig played before the measured frame: the same moment as
// `kavro --headless --level 30 --autoplay --frames 400 --screenshot shot.png` shows.
constexpr int kMidRunFrames = 400;

// The level played by its reference dig up to the middle of the run.
struct PlayedLevel {
  std::unique_ptr<kavro_app::GameSession> session;
  PlayedLevel() {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    kavro_app::GameOptions options;
    options.userdir = std::filesystem::temp_directory_path() / "kavro-render-bench";
    options.autoplay = true;
    session = std::make_unique<kavro_app::GameSession>(options);
    engine::Engine& eng = session->engine();
    eng.SetScreenSize(options.window_width, options.window_height);
    eng.LoadSceneNow(kHeaviestLevel);
    const auto script = kavro_app::BuildRunScript(options, eng);
    kavro_app::ScriptPlayer player(*script, session->input(), kavro_app::TapPlayOverlay);
    for (int frame = 0; frame < kMidRunFrames; ++frame) {
      player.Feed(frame);
      eng.Frame(options.frame_time);
    }
  }
};

void BM_DrawFrame_Ours(benchmark::State& state) {
  PlayedLevel level;
  kavro_app::OffscreenRenderer off(540, 960);
  if (!off.ok()) {
    state.SkipWithError("no software renderer");
    return;
  }
  for (auto _ : state) {
    off.Render(level.session->engine(), engine::UiSystem::Current());
    benchmark::DoNotOptimize(off.PixelRGBA(270, 480));
  }
  state.counters["triangles"] = off.scene().stats().triangles;
  state.counters["batches"] = off.scene().stats().batches;
  state.counters["hidden"] = off.scene().stats().hidden;
  state.counters["balls"] =
      static_cast<double>(level.session->engine().FindGameObjectsWithTag("SANDBALL").size());
}
BENCHMARK(BM_DrawFrame_Ours)->Unit(benchmark::kMillisecond);

void BM_DrawFrame_FrameBudget(benchmark::State& state) {
  for (auto _ : state) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(16667);
    while (std::chrono::steady_clock::now() < until) {
    }
  }
}
BENCHMARK(BM_DrawFrame_FrameBudget)->Unit(benchmark::kMillisecond);

}  // namespace
