// The engine's frame loop against the least it could do: calling the same hooks on the same
// behaviours straight from a flat array. The difference is the engine's own overhead (frame
// order, start pass, fixed-step clock, routine and invoke passes, end-of-frame work); a second
// pair shows what the behaviours' place in memory costs by itself.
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

// A scene of kObjects objects, each with one Mover, started and ready to run frames.
struct MoverScene {
  engine::Engine eng;
  std::vector<engine::Component*> movers;
  MoverScene() {
    for (int i = 0; i < kObjects; ++i)
      movers.push_back(eng.CreateObject("o" + std::to_string(i))->AddComponent<Mover>());
    eng.Frame(0.02f);  // the start pass
  }
};

void CallHooks(const std::vector<engine::Component*>& all) {
  for (auto* c : all) c->FixedUpdate();
  for (auto* c : all) c->Update();
  benchmark::ClobberMemory();
}

// The engine's loop: one fixed step and one frame update per frame, with everything around them.
void BM_EngineFrame_Ours(benchmark::State& state) {
  MoverScene scene;
  for (auto _ : state) scene.eng.Frame(0.02f);
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_EngineFrame_Ours);

// The same hooks on the same behaviours, in the same memory, straight from a flat array: the
// difference is the loop's own overhead.
void BM_EngineFrame_FlatArray(benchmark::State& state) {
  MoverScene scene;
  for (auto _ : state) CallHooks(scene.movers);
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_EngineFrame_FlatArray);

// What the memory layout costs on its own: behaviours living between their objects, against the
// same number allocated back to back with nothing else around.
void BM_BehaviourLayout_Ours(benchmark::State& state) {
  MoverScene scene;
  for (auto _ : state) CallHooks(scene.movers);
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_BehaviourLayout_Ours);

void BM_BehaviourLayout_Contiguous(benchmark::State& state) {
  std::vector<std::unique_ptr<engine::Component>> owned;
  std::vector<engine::Component*> all;
  for (int i = 0; i < kObjects; ++i) {
    owned.push_back(std::make_unique<Mover>());
    all.push_back(owned.back().get());
  }
  for (auto _ : state) CallHooks(all);
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_BehaviourLayout_Contiguous);

}  // namespace
