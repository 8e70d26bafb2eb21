// Whole frames of a level played through the full game session (interface, audio, HUD, level
// context), the level picked by measured cost (see level_runs.h), with its reference dig fed as
// touches inside the frames timed.
//
// HeaviestLevel: the level played for 20 game seconds from its load request, CPU seconds per
// game second, as the CPU time of a mean frame against a 60 Hz frame's 16.7 ms (the GameTime
// side spins that long). Counters: the worst frame as a share of the 4 ms budget (a phone's
// 16.7 ms frame on a core about four times slower) and the process's peak resident memory.
//
// LevelStart: the most expensive single frame from the load request to the first frame played,
// each frame drawn as a window draws it (on the software renderer, made before the level is asked
// for, as a window's is), against the same 16.7 ms. The first drawn frame of a level uploads its
// textures and draws the whole picture, so it is often the worst.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>

#include "bench/level_runs.h"
#include "modes/sand_ball/truck.h"

namespace {

using bench_support::LevelRun;
using bench_support::MeasuredHeaviestLevel;
using bench_support::ThreadSeconds;

constexpr float kPlaySeconds = 20.0f;
// The longest a level start may take before it counts as stuck.
constexpr int kMostStartFrames = 600;

long PeakRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void SpinFrame() {
  const double until = ThreadSeconds() + 1.0 / 60.0;
  while (ThreadSeconds() < until) {
  }
}

void BM_HeaviestLevel_Ours(benchmark::State& state) {
  const auto& level = MeasuredHeaviestLevel();
  if (level.build_index < 0) {
    state.SkipWithError("no level scenes");
    return;
  }
  double worst = 0;
  int delivered = 0, goal = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<LevelRun>(level.build_index);
    const int frames = static_cast<int>(kPlaySeconds / run->frameTime());
    state.ResumeTiming();
    double cpu = 0;
    for (int f = 0; f < frames; ++f) {
      const double t0 = ThreadSeconds();
      run->Frame();
      const double spent = ThreadSeconds() - t0;
      worst = std::max(worst, spent);
      cpu += spent;
    }
    state.SetIterationTime(cpu / frames);
    state.PauseTiming();
    if (auto* truck = Kavro::Truck::InScene()) {
      delivered = truck->rules() ? truck->rules()->delivered() : 0;
      goal = truck->rules() ? truck->rules()->ballsInPlay() : 0;
    }
    run.reset();
    state.ResumeTiming();
  }
  state.SetLabel(level.scene + ", goal base " + std::to_string(goal) + ", delivered " +
                 std::to_string(delivered));
  state.counters["worst_frame_share_4ms"] = worst / 0.004;
  state.counters["peak_rss_MiB"] = static_cast<double>(PeakRssKiB()) / 1024.0;
}
BENCHMARK(BM_HeaviestLevel_Ours)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HeaviestLevel_GameTime(benchmark::State& state) {
  for (auto _ : state) {
    const double t0 = ThreadSeconds();
    SpinFrame();
    state.SetIterationTime(ThreadSeconds() - t0);
  }
}
BENCHMARK(BM_HeaviestLevel_GameTime)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

void BM_LevelStart_Ours(benchmark::State& state) {
  const auto& level = MeasuredHeaviestLevel();
  if (level.build_index < 0) {
    state.SkipWithError("no level scenes");
    return;
  }
  int frames = 0, worstFrame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<LevelRun>(level.build_index);
    if (!run->DrawFrames()) {
      state.SkipWithError("no software renderer");
      return;
    }
    state.ResumeTiming();
    double worst = 0;
    // Up to and including the first frame that runs with play begun.
    bool played = false;
    while (!played && run->frame() < kMostStartFrames) {
      played = run->playing();
      const double t0 = ThreadSeconds();
      run->Frame();
      const double spent = ThreadSeconds() - t0;
      if (spent > worst) {
        worst = spent;
        worstFrame = run->frame() - 1;
      }
    }
    frames = run->frame();
    state.SetIterationTime(worst);
    state.PauseTiming();
    run.reset();
    state.ResumeTiming();
  }
  state.SetLabel(level.scene);
  state.counters["frames"] = frames;
  state.counters["worst_frame"] = worstFrame;
}
BENCHMARK(BM_LevelStart_Ours)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LevelStart_FrameBudget(benchmark::State& state) {
  for (auto _ : state) {
    const double t0 = ThreadSeconds();
    SpinFrame();
    state.SetIterationTime(ThreadSeconds() - t0);
  }
}
BENCHMARK(BM_LevelStart_FrameBudget)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

}  // namespace
