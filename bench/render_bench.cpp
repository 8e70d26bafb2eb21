// One frame of the heaviest level (level 30: the tallest soil map, every kind of piece) drawn on
// the software renderer, against the frame budget of a 60 Hz display. The budget side waits out
// 16.7 ms, so the printed ratio is the share of a frame the drawing takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/desktop/offscreen_renderer.h"
#include "app/game_options.h"
#include "app/game_session.h"
#include "engine/core/log.h"
#include "engine/ui/ui_system.h"
#include "game/game_manager.h"

namespace {

constexpr int kHeaviestLevel = 30;

// The level started and played for a second, so the balls are out and the soil is built.
struct PlayedLevel {
  std::unique_ptr<kavro_app::GameSession> session;
  PlayedLevel() {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    kavro_app::GameOptions options;
    options.userdir = std::filesystem::temp_directory_path() / "kavro-render-bench";
    session = std::make_unique<kavro_app::GameSession>(options);
    engine::Engine& eng = session->engine();
    eng.SetScreenSize(options.window_width, options.window_height);
    eng.LoadSceneNow(kHeaviestLevel);
    eng.Frame(1.0f / 60.0f);
    if (auto* gm = Kavro::GameManager::instance.get()) gm->PlayButtonTapped();
    for (int k = 0; k < 60; ++k) eng.Frame(1.0f / 60.0f);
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
