// One physics step of a dug soil field with n balls on it, through our engine (objects with
// Rigidbody2D and colliders, transforms following bodies, contacts recorded and delivered)
// against a raw b2World holding the same bodies and shapes. The difference is what the engine
// adds to Box2D's own work.
//
// The field: 10 x 8 soil cells of 4 x 4 world units as static outlines (chain loops), three
// tunnels of notched (concave) cells and two open shafts, between two walls. Balls start in rows
// above it; 50 steps of warm-up let them land, then the timed steps see them rolling into the
// tunnels and coming to rest.
//
// Every ball listens for the start of its contacts, as the game's sand balls do: through the
// engine a behaviour with OnCollisionEnter2D; on raw Box2D a b2ContactListener that keeps the
// same books (touching contacts counted per fixture pair, a new pair's points and relative
// velocity taken during the step) and tells the ball after the step.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collision2d.h"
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

// What a ball does on a new contact, on both sides: looks at the other side's tag and keeps the
// hardest impact.
struct BallEar {
  std::string tag = "SANDBALL";
  int hits = 0;
  int ballHits = 0;
  float hardest = 0;
  void Heard(std::string_view otherTag, float speed) {
    ++hits;
    if (otherTag == tag) ++ballHits;
    if (speed > hardest) hardest = speed;
  }
};

class BallListener : public engine::Component {
  KAVRO_COMPONENT(BallListener)
 public:
  BallEar ear;
  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    ear.Heard(c.tag, c.relativeVelocity.length());
  }
};

// The raw side's listener: Box2D reports per contact (a ball against a chain loop makes one per
// edge it touches), so pairs of fixtures are counted to tell a new touch from one more edge.
class RawContactBook : public b2ContactListener {
 public:
  struct Enter {
    b2Body* a;
    b2Body* b;
    b2Vec2 points[2];
    b2Vec2 rel;
    int count;
  };
  void BeginContact(b2Contact* c) override {
    if (touching_[Key(c)]++ > 0) return;
    b2Body* a = c->GetFixtureA()->GetBody();
    b2Body* b = c->GetFixtureB()->GetBody();
    Enter e{a, b, {}, {}, 0};
    if (c->IsTouching()) {
      b2WorldManifold wm;
      c->GetWorldManifold(&wm);
      e.count = c->GetManifold()->pointCount;
      for (int i = 0; i < e.count; ++i) e.points[i] = wm.points[i];
      e.rel = b->GetLinearVelocityFromWorldPoint(wm.points[0]) -
              a->GetLinearVelocityFromWorldPoint(wm.points[0]);
    } else {
      e.rel = b->GetLinearVelocity() - a->GetLinearVelocity();
    }
    enters_.push_back(e);
  }
  void EndContact(b2Contact* c) override {
    auto it = touching_.find(Key(c));
    if (it != touching_.end() && --it->second <= 0) touching_.erase(it);
  }
  // After the step, when velocities are the solved ones, as the engine delivers.
  void Deliver() {
    for (const Enter& e : enters_) {
      auto* ea = reinterpret_cast<BallEar*>(e.a->GetUserData().pointer);
      auto* eb = reinterpret_cast<BallEar*>(e.b->GetUserData().pointer);
      static const std::string kSoil = "Untagged";
      const float speed = e.rel.Length();
      if (ea) ea->Heard(eb ? eb->tag : kSoil, speed);
      if (eb) eb->Heard(ea ? ea->tag : kSoil, speed);
    }
    enters_.clear();
  }

 private:
  static uint64_t Key(b2Contact* c) {
    auto a = reinterpret_cast<uintptr_t>(c->GetFixtureA());
    auto b = reinterpret_cast<uintptr_t>(c->GetFixtureB());
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) * 0x9E3779B97F4A7C15ull) ^ static_cast<uint64_t>(b);
  }
  std::unordered_map<uint64_t, int> touching_;
  std::vector<Enter> enters_;
};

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
    b->SetTag("SANDBALL");
    b->AddComponent<BallListener>();
  }
  for (int i = 0; i < kWarmUp; ++i) eng.Frame(engine::kFixedDeltaTime);
  for (auto _ : state) eng.Frame(engine::kFixedDeltaTime);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PhysicsStep_Ours)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->Iterations(kTimedSteps);

void BM_PhysicsStep_RawBox2D(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  b2World world(b2Vec2(0, -9.81f));
  RawContactBook book;
  world.SetContactListener(&book);
  std::vector<BallEar> ears(static_cast<size_t>(n));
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
  int ball = 0;
  for (Vec2 p : BallStarts(n)) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&ears[static_cast<size_t>(ball++)]);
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
  auto step = [&] {
    world.Step(engine::kFixedDeltaTime, 8, 3);
    book.Deliver();
  };
  for (int i = 0; i < kWarmUp; ++i) step();
  for (auto _ : state) step();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PhysicsStep_RawBox2D)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Iterations(kTimedSteps);

}  // namespace
