// Digging costs.
//
// DigFrame: one finger-wide capsule across the 10 x 20 grid with every hit cell's collider,
// triangulation and meshes rebuilt and the game's debris ("Splitter") thrown where soil went,
// against Clipper's raw difference and simplification of the same cells given the same cutter,
// trimmed to each cell as the game trims it (ConvexCutterNear), so the ratio is what the game adds
// around the clipping.
//
// AgedDig: a finger-wide cut and the frame after it on soil aged by 1,000 finger-wide cuts
// (soil_scene.h), against a first finger-wide cut and its frame on a fresh grid: what a finger
// digging late in a level costs against its first touch. AgedDigSmallCuts: the same on soil aged
// by 1,000 small random cuts.
//
// Triangulate: the ear clipper's growth over outline sizes. CutHistory: a small random cut, with a
// quarter of a frame, on a grid that has taken 10,000 of them (most of its soil still there, its
// outlines carrying the holes) against the same mix of cuts on a fresh grid.
#include <benchmark/benchmark.h>

#include <polyclipping/clipper.hpp>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/soil_scene.h"
#include "engine/core/random.h"
#include "game/soil/cutter_shapes.h"
#include "game/soil/poly.h"
#include "game/soil/poly_geometry.h"
#include "game/soil/triangulator.h"

namespace {

using bench_support::SoilScene;
using engine::Vec2;

// Tunnels 7 units apart never overlap, so each frame cuts fresh soil.
constexpr int kLines = 11;
float LineY(int k) {
  return 6.0f + 7.0f * static_cast<float>(k);
}

void BM_DigFrame_Ours(benchmark::State& state) {
  SoilScene scene;
  int k = 0;
  for (auto _ : state) {
    if (k == kLines) {
      state.PauseTiming();
      scene.Reset();
      k = 0;
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(scene.dig.CutRoundedLine({2, LineY(k)}, {46, LineY(k)}, 3.0f));
    ++k;
    // The rest of the frame, physics step included, is not the dig's cost; it also lets the
    // physics settle the rebuilt shapes as a real frame would.
    state.PauseTiming();
    scene.eng.Frame(engine::kFixedDeltaTime);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DigFrame_Ours);

void BM_DigFrame_RawClipper(benchmark::State& state) {
  std::vector<ClipperLib::Path> grid;
  for (int px = 1; px <= bench_support::kSoilRows; ++px)
    for (int py = 1; py <= bench_support::kSoilColumns; ++py)
      grid.push_back(Kavro::soil::GridCellPath(px, py, 5, 10, 2));
  std::vector<ClipperLib::Path> cells = grid;
  int k = 0;
  for (auto _ : state) {
    if (k == kLines) {
      state.PauseTiming();
      cells = grid;
      k = 0;
      state.ResumeTiming();
    }
    const ClipperLib::Path cutter =
        Kavro::soil::GetCutterTouchPath({46, LineY(k)}, {2, LineY(k)}, 3.0f);
    const Kavro::soil::PathBounds cb = Kavro::soil::BoundsOf(cutter);
    for (auto& cell : cells) {
      const Kavro::soil::PathBounds b = Kavro::soil::BoundsOf(cell);
      if (b.maxX < cb.minX || cb.maxX < b.minX || b.maxY < cb.minY || cb.maxY < b.minY) continue;
      ClipperLib::Clipper c;
      c.AddPath(cell, ClipperLib::ptSubject, true);
      c.AddPath(Kavro::soil::ConvexCutterNear(cutter, b), ClipperLib::ptClip, true);
      ClipperLib::Paths out;
      c.Execute(ClipperLib::ctDifference, out, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
      ClipperLib::SimplifyPolygons(out, ClipperLib::pftPositive);
      if (!out.empty()) cell = out.front();
      benchmark::DoNotOptimize(out.data());
    }
    ++k;
  }
}
BENCHMARK(BM_DigFrame_RawClipper);

constexpr int kAgedCuts = 1000;
// Few enough that the timed cuts take little of the soil the ageing left.
constexpr int kTimedFingerCuts = 30;

void DescribeSoil(benchmark::State& state, const SoilScene& scene, double freshArea) {
  state.counters["outline_points"] = static_cast<double>(scene.OutlinePoints());
  state.counters["largest_outline"] = static_cast<double>(scene.LargestOutline());
  state.counters["live_cells"] = scene.LiveCells();
  state.counters["soil_left"] = freshArea > 0 ? scene.SoilArea() / freshArea : 0;
}

// A finger touching down at `at` and moving one frame towards `heading` (radians).
void TouchAndMove(SoilScene& scene, Vec2 at, float heading) {
  const float step = bench_support::FingerStrokes::kStep;
  bench_support::CutFinger(
      scene, {at, {at.x + step * std::cos(heading), at.y + step * std::sin(heading)}});
}

// Each repetition ages a grid of its own, so every one measures soil of the same age (the counters
// describe it as the ageing left it). Each cut touches down on soil that is left, at a point of a
// live cell's outline picked at random: a finger digging on into the soil where earlier cuts
// stopped.
void DigAged(benchmark::State& state, bench_support::Ageing how) {
  SoilScene scene;
  const double freshArea = scene.SoilArea();
  bench_support::Age(scene, kAgedCuts, how);
  DescribeSoil(state, scene, freshArea);
  engine::Random rng(7);
  std::vector<Vec2> soil;
  for (auto _ : state) {
    state.PauseTiming();
    soil.clear();
    for (const auto& child : scene.soil->children())
      if (child->live() && child->activeInHierarchy())
        if (const auto* p = child->GetComponent<Kavro::Poly>(); p && !p->path.empty()) {
          const auto& q =
              p->path[static_cast<size_t>(rng.Range(0, static_cast<int>(p->path.size())))];
          soil.push_back({static_cast<float>(q.X) / 100.0f, static_cast<float>(q.Y) / 100.0f});
        }
    const Vec2 at = soil.empty()
                        ? scene.low()
                        : soil[static_cast<size_t>(rng.Range(0, static_cast<int>(soil.size())))];
    const float heading = rng.Range(0.0f, 6.2831853f);
    state.ResumeTiming();
    TouchAndMove(scene, at, heading);
    scene.eng.Frame(engine::kFixedDeltaTime);
  }
}

void BM_AgedDig_Ours(benchmark::State& state) {
  DigAged(state, bench_support::Ageing::FingerStrokes);
}
BENCHMARK(BM_AgedDig_Ours)->Iterations(kTimedFingerCuts)->Unit(benchmark::kMicrosecond);

// The first cut of a level each time: the same touch on untouched soil. Touches 9 units apart on
// a grid made anew when they run out never meet an earlier cut.
void DigFresh(benchmark::State& state) {
  SoilScene scene;
  DescribeSoil(state, scene, scene.SoilArea());
  std::vector<Vec2> touches;
  for (float y = scene.low().y + 5; y < scene.high().y - 4; y += 9)
    for (float x = scene.low().x + 5; x < scene.high().x - 4; x += 9) touches.push_back({x, y});
  engine::Random rng(7);
  size_t next = 0;
  for (auto _ : state) {
    if (next == touches.size()) {
      state.PauseTiming();
      scene.Reset();
      scene.eng.Frame(engine::kFixedDeltaTime);
      next = 0;
      state.ResumeTiming();
    }
    TouchAndMove(scene, touches[next++], rng.Range(0.0f, 6.2831853f));
    scene.eng.Frame(engine::kFixedDeltaTime);
  }
}

void BM_AgedDig_FirstCut(benchmark::State& state) {
  DigFresh(state);
}
BENCHMARK(BM_AgedDig_FirstCut)->Iterations(kTimedFingerCuts)->Unit(benchmark::kMicrosecond);

// The same finger-wide cut on soil aged by 1,000 small random cuts instead: finger-wide cuts take
// whole cells away and leave few, short outlines, while many small ones leave long outlines full
// of holes, where a cut's cost grows with the history.
void BM_AgedDigSmallCuts_Ours(benchmark::State& state) {
  DigAged(state, bench_support::Ageing::SmallCuts);
}
BENCHMARK(BM_AgedDigSmallCuts_Ours)->Iterations(kTimedFingerCuts)->Unit(benchmark::kMicrosecond);

void BM_AgedDigSmallCuts_FirstCut(benchmark::State& state) {
  DigFresh(state);
}
BENCHMARK(BM_AgedDigSmallCuts_FirstCut)
    ->Iterations(kTimedFingerCuts)
    ->Unit(benchmark::kMicrosecond);

// A wavy closed outline of n points, concave at every other point.
std::vector<Vec2> Wavy(int n) {
  std::vector<Vec2> pts;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * 3.14159265358979 * i / n;
    const double r = (i % 2 == 0) ? 4.0 : 3.0;
    pts.push_back(
        {static_cast<float>(20 + r * std::cos(a)), static_cast<float>(40 + r * std::sin(a))});
  }
  return pts;
}

void BM_Triangulate(benchmark::State& state) {
  const std::vector<Vec2> pts = Wavy(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Kavro::Triangulator t(pts);
    benchmark::DoNotOptimize(t.Triangulate());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Triangulate)->RangeMultiplier(2)->Range(16, 512)->Complexity();

constexpr int kHistoryCuts = 10000;
constexpr int kTimedCuts = 200;

// The cuts a grid has taken before it is measured, one frame (physics step) per four cuts.
void AgeBySmallCuts(SoilScene& scene, int cuts) {
  engine::Random rng(99);
  for (int i = 0; i < cuts; ++i) {
    bench_support::CutSmall(scene, rng);
    if (i % 4 == 3) scene.eng.Frame(engine::kFixedDeltaTime);
  }
}

// kTimedCuts cuts of one random mix (the same on both sides) with a frame every fourth one. The
// frames are timed too: the cut cells hand their outlines to the physics at its next step, so the
// colliders' part of a cut is paid there.
void TimedCuts(benchmark::State& state, SoilScene& scene) {
  engine::Random rng(7);
  int i = 0;
  for (auto _ : state) {
    bench_support::CutSmall(scene, rng);
    if (++i % 4 == 0) scene.eng.Frame(engine::kFixedDeltaTime);
  }
}

void BM_CutHistory_Ours(benchmark::State& state) {
  // Aged once; later repetitions go on cutting the same grid, which only ages it further.
  static std::unique_ptr<SoilScene> aged;
  static double freshArea = 0;
  if (!aged) {
    aged = std::make_unique<SoilScene>();
    freshArea = aged->SoilArea();
    AgeBySmallCuts(*aged, kHistoryCuts);
  }
  TimedCuts(state, *aged);
  DescribeSoil(state, *aged, freshArea);
}
BENCHMARK(BM_CutHistory_Ours)->Iterations(kTimedCuts)->Unit(benchmark::kMicrosecond);

void BM_CutHistory_FirstCuts(benchmark::State& state) {
  SoilScene fresh;
  const double freshArea = fresh.SoilArea();
  TimedCuts(state, fresh);
  DescribeSoil(state, fresh, freshArea);
}
BENCHMARK(BM_CutHistory_FirstCuts)->Iterations(kTimedCuts)->Unit(benchmark::kMicrosecond);

}  // namespace
