// One physics step of a dug soil field with n balls on it, through our engine (objects with
// Rigidbody2D and colliders, transforms following bodies, contacts recorded and delivered)
// against a raw b2World holding the same bodies and shapes. The difference is what the engine
// adds to Box2D's own work.
//
// The field: 10 x 8 soil cells of 4 x 4 world units as static outlines (chain loops), three
// tunnels of notched (concave) cells and two open shafts, between two walls. Balls start in rows
// above it; 50 steps of warm-up let them land, then the timed steps see them rolling into the
// tunnels and coming to rest.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace {

using engine::Vec2;

constexpr float kCell = 4;
constexpr int kColumns = 10, kRows = 8;
constexpr float kBallRadius = 0.3f;
constexpr int kWarmUp = 50;
constexpr int kTimedSteps = 100;

std::vector<std::vector<Vec2>> SoilOutlines() {
  std::vector<std::vector<Vec2>> out;
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kColumns; ++col) {
      float x0 = -20 + kCell * col, y1 = -kCell * row, x1 = x0 + kCell, y0 = y1 - kCell;
      bool tunnel = (col == 2 || col == 5 || col == 8) && row < 3;
      bool shaft = (col == 0 || col == 9) && row < 2;
      if (shaft) continue;
      if (tunnel) {
        float m = x0 + kCell / 2;
        out.push_back({{x0, y0},
                       {x1, y0},
                       {x1, y1},
                       {m + 1, y1},
                       {m + 1, y0 + 0.5f},
                       {m - 1, y0 + 0.5f},
                       {m - 1, y1},
                       {x0, y1}});
      } else {
        out.push_back({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
      }
    }
  // Walls.
  out.push_back({{-22, -40}, {-20, -40}, {-20, 60}, {-22, 60}});
  out.push_back({{20, -40}, {22, -40}, {22, 60}, {20, 60}});
  out.push_back({{-22, -42}, {22, -42}, {22, -40}, {-22, -40}});
  return out;
}

std::vector<Vec2> BallStarts(int n) {
  std::vector<Vec2> out;
  const int per_row = 50;
  for (int i = 0; i < n; ++i) {
    int row = i / per_row, col = i % per_row;
    out.push_back({-19.4f + 0.77f * col + (row % 2) * 0.3f, 1 + 0.7f * row});
  }
  return out;
}

void BM_PhysicsStep_Ours(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::Engine eng;
  auto* soil = eng.CreateObject("Soil");
  for (auto& outline : SoilOutlines()) {
    auto* cell = eng.CreateObject("Poly", &soil->transform());
    cell->SetLayer(8);
    cell->AddComponent<engine::PolygonCollider2D>()->SetPoints(outline);
  }
  auto* balls = eng.CreateObject("Balls");
  for (Vec2 p : BallStarts(n)) {
    auto* b = eng.CreateObject("Ball", &balls->transform());
    b->transform().SetPosition({p.x, p.y, 0});
    b->AddComponent<engine::Rigidbody2D>();
    b->AddComponent<engine::CircleCollider2D>()->SetRadius(kBallRadius);
  }
  for (int i = 0; i < kWarmUp; ++i) eng.Frame(engine::kFixedDeltaTime);
  for (auto _ : state) eng.Frame(engine::kFixedDeltaTime);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PhysicsStep_Ours)->Arg(100)->Arg(300)->Arg(1000)->Iterations(kTimedSteps);

void BM_PhysicsStep_RawBox2D(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  b2World world(b2Vec2(0, -9.81f));
  for (auto& outline : SoilOutlines()) {
    b2BodyDef def;
    b2Body* body = world.CreateBody(&def);
    std::vector<b2Vec2> v;
    for (Vec2 p : outline) v.emplace_back(p.x, p.y);
    b2ChainShape chain;
    chain.CreateLoop(v.data(), static_cast<int32>(v.size()));
    b2FixtureDef fd;
    fd.shape = &chain;
    fd.friction = 0.4f;
    body->CreateFixture(&fd);
  }
  for (Vec2 p : BallStarts(n)) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(p.x, p.y);
    def.angularDamping = 0.05f;
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = kBallRadius;
    b2FixtureDef fd;
    fd.shape = &circle;
    fd.density = 1;
    fd.friction = 0.4f;
    body->CreateFixture(&fd);
    // The same mass as our bodies: 1, with the circle's inertia scaled to it.
    b2MassData md;
    body->GetMassData(&md);
    md.I /= md.mass;
    md.mass = 1;
    body->SetMassData(&md);
  }
  for (int i = 0; i < kWarmUp; ++i) world.Step(engine::kFixedDeltaTime, 8, 3);
  for (auto _ : state) world.Step(engine::kFixedDeltaTime, 8, 3);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PhysicsStep_RawBox2D)->Arg(100)->Arg(300)->Arg(1000)->Iterations(kTimedSteps);

}  // namespace
