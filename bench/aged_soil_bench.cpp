// Physics on dug soil, and how soil costs grow with the cuts it has taken.
//
// AgedStep: one frame (one physics step, contacts delivered) of 300 balls the game's size falling
// and rolling on soil aged by 1,000 finger-wide cuts, against the same balls on a fresh grid. Both
// sides drop the balls from the same places above the soil between walls and a floor, let them
// land for kLandingSteps and time the kTimedSteps after: on fresh soil they pile on its top, on dug
// soil they run down its tunnels against its scalloped edges, as a level's balls do.
//
// SoilScaling/<cuts>/<ageing>: one row of the scaling table for soil aged by that many cuts
// (ageing 0: small random cuts, 1: finger strokes; see soil_scene.h): the time of a finger-wide
// cut with its frame (cut_us), of a frame with 300 balls on that soil (step_us), its outline
// points and live cells. A table, not a comparison: no ratio line.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/level_runs.h"
#include "bench/soil_scene.h"
#include "engine/core/game_object.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace {

using bench_support::SoilScene;
using engine::Vec2;

constexpr int kBalls = 300;
// A sand ball: radius 0.5 at the template's scale of 0.9.
constexpr float kBallRadius = 0.45f;
constexpr int kLandingSteps = 30;
constexpr int kTimedSteps = 150;

// What a sand ball does on a new contact: looks at the other side's tag.
class BallListener : public engine::Component {
  KAVRO_COMPONENT(BallListener)
 public:
  int hits = 0;
  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    if (c.tag == "SANDBALL") ++hits;
  }
};

// Walls and a floor around the grid, so balls that get through stay on the field.
void AddWalls(SoilScene& scene) {
  const Vec2 lo = scene.low(), hi = scene.high();
  const float top = hi.y + 40;
  const std::vector<std::vector<Vec2>> walls = {
      {{lo.x - 2, lo.y - 4}, {lo.x, lo.y - 4}, {lo.x, top}, {lo.x - 2, top}},
      {{hi.x, lo.y - 4}, {hi.x + 2, lo.y - 4}, {hi.x + 2, top}, {hi.x, top}},
      {{lo.x - 2, lo.y - 6}, {hi.x + 2, lo.y - 6}, {hi.x + 2, lo.y - 4}, {lo.x - 2, lo.y - 4}}};
  for (const auto& outline : walls) {
    auto* wall = scene.eng.CreateObject("Wall");
    wall->AddComponent<engine::PolygonCollider2D>()->SetPoints(outline);
  }
}

// kBalls balls in rows just above the soil's top, 40 to a row.
void DropBalls(SoilScene& scene) {
  auto* balls = scene.eng.CreateObject("Balls");
  const Vec2 lo = scene.low(), hi = scene.high();
  const float gap = (hi.x - lo.x - 2 * kBallRadius) / 40;
  for (int i = 0; i < kBalls; ++i) {
    const int row = i / 40, col = i % 40;
    auto* b = scene.eng.CreateObject("SandBall", &balls->transform());
    b->transform().SetPosition(
        {lo.x + kBallRadius + 0.2f + gap * col + (row % 2) * 0.3f, hi.y + 1 + 1.0f * row, 0});
    b->AddComponent<engine::Rigidbody2D>();
    b->AddComponent<engine::CircleCollider2D>()->SetRadius(kBallRadius);
    b->SetTag("SANDBALL");
    b->AddComponent<BallListener>();
  }
}

// Balls dropped on `scene` and landed; then the timed frames.
void TimeBallFrames(benchmark::State& state, SoilScene& scene) {
  AddWalls(scene);
  DropBalls(scene);
  for (int i = 0; i < kLandingSteps; ++i) scene.eng.Frame(engine::kFixedDeltaTime);
  for (auto _ : state) scene.eng.Frame(engine::kFixedDeltaTime);
  state.counters["outline_points"] = static_cast<double>(scene.OutlinePoints());
  state.counters["live_cells"] = scene.LiveCells();
}

void BM_AgedStep_Ours(benchmark::State& state) {
  SoilScene scene;
  bench_support::Age(scene, 1000, bench_support::Ageing::FingerStrokes);
  TimeBallFrames(state, scene);
}
BENCHMARK(BM_AgedStep_Ours)->Iterations(kTimedSteps)->Unit(benchmark::kMicrosecond);

void BM_AgedStep_FreshSoil(benchmark::State& state) {
  SoilScene scene;
  TimeBallFrames(state, scene);
}
BENCHMARK(BM_AgedStep_FreshSoil)->Iterations(kTimedSteps)->Unit(benchmark::kMicrosecond);

void BM_SoilScaling(benchmark::State& state) {
  const int cuts = static_cast<int>(state.range(0));
  const auto how =
      state.range(1) == 0 ? bench_support::Ageing::SmallCuts : bench_support::Ageing::FingerStrokes;
  double cut_seconds = 0, step_seconds = 0;
  int measured = 0;
  for (auto _ : state) {
    SoilScene scene;
    bench_support::Age(scene, cuts, how);
    state.counters["outline_points"] = static_cast<double>(scene.OutlinePoints());
    state.counters["live_cells"] = scene.LiveCells();
    // Finger-wide cuts where the ageing left off, each with its frame.
    constexpr int kCuts = 30;
    bench_support::FingerStrokes strokes(scene, 7);
    double t0 = bench_support::ThreadSeconds();
    for (int i = 0; i < kCuts; ++i) {
      bench_support::CutFinger(scene, strokes.Next());
      scene.eng.Frame(engine::kFixedDeltaTime);
    }
    cut_seconds += (bench_support::ThreadSeconds() - t0) / kCuts;
    AddWalls(scene);
    DropBalls(scene);
    for (int i = 0; i < kLandingSteps; ++i) scene.eng.Frame(engine::kFixedDeltaTime);
    t0 = bench_support::ThreadSeconds();
    for (int i = 0; i < kTimedSteps; ++i) scene.eng.Frame(engine::kFixedDeltaTime);
    step_seconds += (bench_support::ThreadSeconds() - t0) / kTimedSteps;
    ++measured;
    state.SetIterationTime(cut_seconds / measured);
  }
  state.counters["cut_us"] = cut_seconds / measured * 1e6;
  state.counters["step_us"] = step_seconds / measured * 1e6;
}
BENCHMARK(BM_SoilScaling)
    ->ArgsProduct({{0, 10, 100, 1000, 10000}, {0, 1}})
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
