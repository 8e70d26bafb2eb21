// The engine's frame loop against the least it could do: calling the same hooks on the same
// behaviours straight from a flat array. The difference is the engine's own overhead (frame
// order, start pass, fixed-step clock, routine and invoke passes, end-of-frame work).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"

namespace {

constexpr int kObjects = 2000;

class Mover : public engine::Component {
  KAVRO_COMPONENT(Mover)
 public:
  float x = 0, v = 1;
  void FixedUpdate() override { v -= 0.02f * 9.81f; }
  void Update() override {
    x += v * 0.02f;
    if (x < -100) x = 100;
  }
};

void BM_EngineFrame_Ours(benchmark::State& state) {
  engine::Engine eng;
  for (int i = 0; i < kObjects; ++i)
    eng.CreateObject("o" + std::to_string(i))->AddComponent<Mover>();
  eng.Frame(0.02f);  // the start pass
  for (auto _ : state) eng.Frame(0.02f);  // one fixed step and one frame update each
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_EngineFrame_Ours);

void BM_EngineFrame_FlatArray(benchmark::State& state) {
  std::vector<std::unique_ptr<engine::Component>> all;
  for (int i = 0; i < kObjects; ++i) all.push_back(std::make_unique<Mover>());
  for (auto _ : state) {
    for (auto& c : all) c->FixedUpdate();
    for (auto& c : all) c->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_EngineFrame_FlatArray);

}  // namespace
