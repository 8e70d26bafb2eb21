// Digging costs. DigFrame: one finger-wide capsule across a 10 × 20 grid with every hit cell's
// collider, triangulation and meshes rebuilt and the game's debris ("Splitter") thrown where soil
// went, against Clipper's raw difference and simplification of the same cells and capsule.
// Triangulate: the ear clipper's growth over outline sizes. CutHistory: a small random cut on a
// grid that has taken 10,000 of them (most of its soil still there, its outlines carrying the
// holes) against the same mix of cuts on a fresh grid.
#include <benchmark/benchmark.h>

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/type_factory.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/level/level_links.h"
#include "game/soil/cutter_shapes.h"
#include "game/soil/poly.h"
#include "game/soil/soil_digger.h"
#include "game/soil/soil_grid.h"
#include "game/soil/soil_path.h"
#include "game/soil/triangulator.h"

namespace {

using engine::Vec2;

constexpr int kRowno = 10, kColno = 20;
// Tunnels 7 units apart never overlap, so each frame cuts fresh soil.
constexpr int kLines = 11;
float LineY(int k) {
  return 6.0f + 7.0f * static_cast<float>(k);
}

struct SoilScene {
  engine::Engine eng;
  std::unique_ptr<engine::GameObject> tmpl;
  engine::GameObject* soil = nullptr;
  std::vector<engine::Ref<engine::GameObject>> levelObjects;
  Kavro::SoilDigger dig;

  SoilScene() {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    kavro_app::RegisterAllTypes(eng.types());
    tmpl = Kavro::soil::CreateCellTemplate(eng);
    // Cells from the shared shape, the debris from the game's own template, started as the game
    // starts it.
    dig.hooks.templateOf = [this](const std::string& n) -> const engine::GameObject* {
      if (n == "Poly") return tmpl.get();
      return eng.resources().LoadTemplate(n);
    };
    dig.hooks.initSandBurst = [](engine::GameObject& burst, int amount, float radius) {
      if (auto* sand = burst.GetComponent<Kavro::SandBurstLink>()) sand->Init(amount, radius);
    };
    Reset();
  }
  // The area of live soil, world units squared.
  double SoilArea() const {
    double area = 0;
    for (const auto& child : soil->children())
      if (child->live() && child->activeInHierarchy())
        if (auto* p = child->GetComponent<Kavro::Poly>()) area += p->area;
    return area;
  }
  void Reset() {
    if (soil) eng.DestroyImmediate(soil);
    levelObjects.clear();
    soil = eng.CreateObject("Soil");
    dig.soilParent = &soil->transform();
    dig.levelObjects = &levelObjects;
    Kavro::soil::BuildSoilGrid(eng, *tmpl, &soil->transform(), kRowno, kColno, nullptr,
                               &levelObjects);
  }
};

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
  for (int px = 1; px <= kRowno; ++px)
    for (int py = 1; py <= kColno; ++py)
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
      c.AddPath(cutter, ClipperLib::ptClip, true);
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

// One random small cut anywhere over the grid: a short thin drag, a hole or a box, each a few
// tenths of a unit across. Small, so that most of the soil survives 10,000 of them and the
// outlines keep the cuts' history.
void RandomCut(Kavro::SoilDigger& dig, engine::Random& rng) {
  const Vec2 a{rng.Range(2.0f, 46.0f), rng.Range(2.0f, 86.0f)};
  switch (rng.Range(0, 3)) {
    case 0:
      dig.CutRoundedLine(a, a + Vec2{rng.Range(-0.5f, 0.5f), rng.Range(-0.5f, 0.5f)}, 0.12f);
      break;
    case 1:
      dig.CutRoundHoleAt({a, 0}, rng.Range(0.1f, 0.3f));
      break;
    default:
      dig.CutBoxHoleAt({a, 0}, {rng.Range(0.05f, 0.3f), rng.Range(0.05f, 0.3f)},
                       rng.Range(0.0f, 360.0f));
      break;
  }
}

constexpr int kHistoryCuts = 10000;
constexpr int kTimedCuts = 200;

// The cuts a grid has taken before it is measured, one frame (physics step) per four cuts.
void Age(SoilScene& scene, int cuts) {
  engine::Random rng(99);
  for (int i = 0; i < cuts; ++i) {
    RandomCut(scene.dig, rng);
    if (i % 4 == 3) scene.eng.Frame(engine::kFixedDeltaTime);
  }
}

// kTimedCuts cuts of one random mix (the same on both sides), a frame every fourth one left out
// of the time.
void TimedCuts(benchmark::State& state, SoilScene& scene) {
  engine::Random rng(7);
  int i = 0;
  for (auto _ : state) {
    RandomCut(scene.dig, rng);
    if (++i % 4 == 0) {
      state.PauseTiming();
      scene.eng.Frame(engine::kFixedDeltaTime);
      state.ResumeTiming();
    }
  }
}

void Describe(benchmark::State& state, const SoilScene& scene, double freshArea) {
  size_t largest = 0, cells = 0;
  for (const auto& child : scene.soil->children()) {
    if (!child->live() || !child->activeInHierarchy()) continue;
    if (auto* p = child->GetComponent<Kavro::Poly>()) {
      largest = std::max(largest, p->path.size());
      ++cells;
    }
  }
  state.counters["largest_outline"] = static_cast<double>(largest);
  state.counters["live_cells"] = static_cast<double>(cells);
  state.counters["soil_left"] = freshArea > 0 ? scene.SoilArea() / freshArea : 0;
}

void BM_CutHistory_Ours(benchmark::State& state) {
  // Aged once; later repetitions go on cutting the same grid, which only ages it further.
  static std::unique_ptr<SoilScene> aged;
  static double freshArea = 0;
  if (!aged) {
    aged = std::make_unique<SoilScene>();
    freshArea = aged->SoilArea();
    Age(*aged, kHistoryCuts);
  }
  TimedCuts(state, *aged);
  Describe(state, *aged, freshArea);
}
BENCHMARK(BM_CutHistory_Ours)->Iterations(kTimedCuts)->Unit(benchmark::kMicrosecond);

void BM_CutHistory_FirstCuts(benchmark::State& state) {
  SoilScene fresh;
  const double freshArea = fresh.SoilArea();
  TimedCuts(state, fresh);
  Describe(state, fresh, freshArea);
}
BENCHMARK(BM_CutHistory_FirstCuts)->Iterations(kTimedCuts)->Unit(benchmark::kMicrosecond);

}  // namespace
