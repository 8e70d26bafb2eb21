/*
 * Times the first six frames of one level by thread time and prints each to stderr, after an
 * untimed run of the same level has gone through its own first six.
 */
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include "bench/level_runs.h"
namespace {
__attribute__((noinline)) void ProbeFrame(bench_support::LevelRun& run) { run.Frame(); }
void BM_Probe(benchmark::State& state) {
  const int level = std::atoi(std::getenv("PROBE_LEVEL") ? std::getenv("PROBE_LEVEL") : "62");
  const int only = std::atoi(std::getenv("PROBE_FRAME") ? std::getenv("PROBE_FRAME") : "-1");
  for (auto _ : state) {
    { bench_support::LevelRun warm(level); for (int i = 0; i < 6; ++i) warm.Frame(); }
    bench_support::LevelRun run(level);
    for (int f = 0; f < 6; ++f) {
      const double t0 = bench_support::ThreadSeconds();
      // The default of -1 sends each frame through the noinline wrapper; 3 sends only frame 3.
      if (only < 0 || f == only) ProbeFrame(run); else run.Frame();
      std::fprintf(stderr, "frame %d %.2f ms playing=%d\n", f, (bench_support::ThreadSeconds() - t0) * 1e3, run.playing());
    }
  }
}
BENCHMARK(BM_Probe)->Iterations(1);
}
