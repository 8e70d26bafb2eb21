// One frame of the heaviest level (level 30: the tallest soil map, every kind of piece) drawn on
// the software renderer, against the frame budget of a 60 Hz display. The budget side waits out
// 16.7 ms, so the printed ratio is the share of a frame the drawing takes. The frame drawn is one
// from the middle of the level's reference dig, as a player sees it: tunnels cut, balls rolling
// and spread down the soil, the interface on top. The frame is drawn again at the same moment, so
// the back layer the software renderer keeps (backdrop, soil, pieces) is found unchanged and
// copied, as in play while nothing is cut and the camera stands; balls, effects and the interface
// are drawn in full. DrawWhileDigging below measures frames that change the layer, and DrawPlay
// every frame of the level as its reference dig plays it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/autoplay.h"
#include "app/desktop/offscreen_renderer.h"
#include "app/game_options.h"
#include "app/game_session.h"
#include "bench/level_runs.h"
#include "engine/core/log.h"
#include "engine/input/input_module.h"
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
  state.counters["layer_triangles"] = off.scene().stats().layerTriangles;
  state.counters["balls"] =
      static_cast<double>(level.session->engine().FindGameObjectsWithTag("SANDBALL").size());
}
BENCHMARK(BM_DrawFrame_Ours)->Unit(benchmark::kMillisecond);

void WaitOutAFrame(benchmark::State& state) {
  for (auto _ : state) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(16667);
    while (std::chrono::steady_clock::now() < until) {
    }
  }
}

void BM_DrawFrame_FrameBudget(benchmark::State& state) {
  WaitOutAFrame(state);
}
BENCHMARK(BM_DrawFrame_FrameBudget)->Unit(benchmark::kMillisecond);

// The same moment, with the player digging: from there a finger sweeps rows across the soil, a
// few pixels a frame, so every frame cuts fresh soil (the camera following the balls as it does).
// Only the drawing of each frame is timed, not the game frame that cuts.
void BM_DrawWhileDigging_Ours(benchmark::State& state) {
  PlayedLevel level;
  kavro_app::OffscreenRenderer off(540, 960);
  if (!off.ok()) {
    state.SkipWithError("no software renderer");
    return;
  }
  engine::Engine& eng = level.session->engine();
  engine::InputModule& input = level.session->input();
  input.CancelAll();
  eng.Frame(kavro_app::GameOptions{}.frame_time);
  off.Render(eng, engine::UiSystem::Current());
  // Screen pixels, y up: rows 40 pixels apart over the soil, swept left to right.
  constexpr float kLeft = 60, kRight = 480, kTop = 700, kBottom = 180, kStep = 7, kRow = 40;
  engine::Vec2 finger{kLeft, kTop};
  input.FingerDown(3, finger);
  int64_t layer_pixels = 0;
  for (auto _ : state) {
    state.PauseTiming();
    finger.x += kStep;
    if (finger.x > kRight) {
      finger.x = kLeft;
      finger.y = finger.y - kRow < kBottom ? kTop : finger.y - kRow;
    }
    input.FingerMove(3, finger);
    eng.Frame(kavro_app::GameOptions{}.frame_time);
    state.ResumeTiming();
    off.Render(eng, engine::UiSystem::Current());
    benchmark::DoNotOptimize(off.PixelRGBA(270, 480));
    layer_pixels += off.scene().stats().layerPixelsDrawn;
  }
  state.counters["layer_pixels"] =
      benchmark::Counter(static_cast<double>(layer_pixels), benchmark::Counter::kAvgIterations);
}
// A fixed run of frames, so every run measures the same stretch of the level while it is in play.
BENCHMARK(BM_DrawWhileDigging_Ours)->Unit(benchmark::kMillisecond)->Iterations(150);

void BM_DrawWhileDigging_FrameBudget(benchmark::State& state) {
  WaitOutAFrame(state);
}
BENCHMARK(BM_DrawWhileDigging_FrameBudget)->Unit(benchmark::kMillisecond)->Iterations(150);

// DrawPlay: level 30 played by its reference dig from the load request to its end (or
// kMostPlayFrames), each frame drawn on the software renderer as a window shows it, only the
// drawing timed: the camera following the balls, the dig cutting, the interface changing, as a
// player sees the level. DrawPlay is the median frame against the 16.7 ms of a 60 Hz frame,
// DrawPlayP99 the frame that 99 in 100 stay under.
constexpr int kMostPlayFrames = 1500;

int BuildIndexOf(const std::string& scene) {
  const std::vector<std::string> scenes = engine::Engine().buildList();
  const auto it = std::find(scenes.begin(), scenes.end(), scene);
  return it == scenes.end() ? -1 : static_cast<int>(it - scenes.begin());
}

// The drawing times of one playthrough, in CPU seconds, sorted; empty when it cannot be drawn.
std::vector<double> DrawnPlaythrough(benchmark::State& state) {
  const int index = BuildIndexOf("Level" + std::to_string(kHeaviestLevel));
  if (index < 0) {
    state.SkipWithError("no level 30");
    return {};
  }
  bench_support::LevelRun run(index);
  if (!run.DrawFrames()) {
    state.SkipWithError("no software renderer");
    return {};
  }
  std::vector<double> times;
  double layer_pixels = 0, triangles = 0, whole = 0;
  const kavro_app::GameOptions options;
  const double frame_pixels = static_cast<double>(options.window_width) * options.window_height;
  while (run.frame() < kMostPlayFrames) {
    run.Frame();
    times.push_back(run.lastDrawSeconds());
    const engine::SceneDrawStats& drawn = run.drawing()->scene().stats();
    layer_pixels += static_cast<double>(drawn.layerPixelsDrawn);
    triangles += drawn.triangles;
    whole += static_cast<double>(drawn.layerPixelsDrawn) >= frame_pixels ? 1 : 0;
    if (run.session().level().outcome().decided()) break;
  }
  const double frames = static_cast<double>(std::max<size_t>(times.size(), 1));
  // Per frame: the share of the frame the back layer was drawn again in, the frames drawn whole,
  // and the triangles.
  state.counters["layer_share"] = layer_pixels / frames / frame_pixels;
  state.counters["whole_frames"] = whole / frames;
  state.counters["triangles"] = triangles / frames;
  std::sort(times.begin(), times.end());
  return times;
}

double Quantile(const std::vector<double>& sorted, double q) {
  const size_t at = static_cast<size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(at, sorted.size() - 1)];
}

void BM_DrawPlay_Ours(benchmark::State& state) {
  for (auto _ : state) {
    const std::vector<double> times = DrawnPlaythrough(state);
    if (times.empty()) return;
    state.SetIterationTime(Quantile(times, 0.5));
    state.counters["frames"] = static_cast<double>(times.size());
    state.counters["worst_ms"] = times.back() * 1e3;
  }
}
BENCHMARK(BM_DrawPlay_Ours)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

void BM_DrawPlayP99_Ours(benchmark::State& state) {
  for (auto _ : state) {
    const std::vector<double> times = DrawnPlaythrough(state);
    if (times.empty()) return;
    state.SetIterationTime(Quantile(times, 0.99));
  }
}
BENCHMARK(BM_DrawPlayP99_Ours)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

void SpinAFrame(benchmark::State& state) {
  for (auto _ : state) {
    const double t0 = bench_support::ThreadSeconds();
    while (bench_support::ThreadSeconds() < t0 + 1.0 / 60.0) {
    }
    state.SetIterationTime(bench_support::ThreadSeconds() - t0);
  }
}

void BM_DrawPlay_FrameBudget(benchmark::State& state) {
  SpinAFrame(state);
}
BENCHMARK(BM_DrawPlay_FrameBudget)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

void BM_DrawPlayP99_FrameBudget(benchmark::State& state) {
  SpinAFrame(state);
}
BENCHMARK(BM_DrawPlayP99_FrameBudget)
    ->UseManualTime()
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);

}  // namespace
