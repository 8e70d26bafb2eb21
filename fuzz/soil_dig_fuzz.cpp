// Sections: input decoding (Reader); the checks on cells, Box2D fixtures and balls; the level
// (grid, floor, balls, the touch driver); the operation loop.
#include "fuzz/soil_dig_fuzz.h"
#include "app/type_factory.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/soil/poly.h"
#include "game/soil/soil_digger.h"
#include "game/soil/soil_grid.h"
#include "game/soil/soil_path.h"

namespace kavro_fuzz {

namespace {

using engine::Vec2;

constexpr int kMaxOps = 48;
constexpr int kMaxBalls = 48;
// Cells are 4 x 4 world units from (4, 4); a 5 x 5 grid ends at 24. Positions reach past it.
constexpr float kLo = -4.0f, kHi = 30.0f;

class Reader {
 public:
  Reader(const uint8_t* d, size_t n) : d_(d), n_(n) {}
  bool more() const { return i_ < n_; }
  uint8_t Byte() { return i_ < n_ ? d_[i_++] : 0; }
  // Mostly a value in [lo, hi]; sometimes one of the values that break careless code, or any
  // float at all.
  float Coord(float lo, float hi) {
    static const float kSpecial[] = {NAN,    INFINITY, -INFINITY, 0.0f,    -0.0f,  1e30f,
                                     -1e30f, FLT_MAX,  -FLT_MAX,  FLT_MIN, 1e-40f, 1e9f,
                                     -1e9f,  1e6f,     -1e6f,     1e7f,    lo,     hi};
    const uint8_t mode = Byte();
    if (mode < 200) return lo + (hi - lo) * (static_cast<float>(Byte()) / 255.0f);
    if (mode < 236) return kSpecial[Byte() % (sizeof kSpecial / sizeof kSpecial[0])];
    uint32_t bits = 0;
    for (int k = 0; k < 4; ++k) bits = (bits << 8) | Byte();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }

 private:
  const uint8_t* d_;
  size_t n_;
  size_t i_ = 0;
};

[[noreturn]] void Fail(const std::string& what, int op) {
  std::fprintf(stderr, "soil fuzz: %s after operation %d\n", what.c_str(), op);
  std::abort();
}

std::string Describe(const ClipperLib::Path& path) {
  std::string s = std::to_string(path.size()) + " points:";
  for (const auto& p : path) s += " (" + std::to_string(p.X) + ", " + std::to_string(p.Y) + ")";
  return s;
}

std::vector<Kavro::Poly*> LiveCells(engine::Transform& soil) {
  std::vector<Kavro::Poly*> out;
  for (int i = 0; i < soil.childCount(); ++i) {
    engine::GameObject& o = soil.GetChild(i)->gameObject();
    if (!o.live() || !o.activeInHierarchy()) continue;
    if (auto* p = o.GetComponent<Kavro::Poly>()) out.push_back(p);
  }
  return out;
}

void CheckCells(const std::vector<Kavro::Poly*>& cells, int op) {
  for (Kavro::Poly* c : cells) {
    if (c->path.empty()) continue;
    if (!(c->area > 0.0f)) Fail("a cell with no or negative area: " + Describe(c->path), op);
    if (!Kavro::soil::IsStrictlySimple(c->path))
      Fail("a self-intersecting cell outline: " + Describe(c->path), op);
    if (c->mesh) {
      const int verts = c->mesh->vertexCount();
      for (int i : c->mesh->triangles())
        if (i < 0 || i >= verts) Fail("a mesh index past the vertices", op);
    }
    for (const auto& outline : c->colliderPaths()) {
      if (outline.size() < 3) Fail("a collider outline of fewer than 3 points", op);
      double twice = 0;
      for (size_t p = outline.size() - 1, q = 0; q < outline.size(); p = q++) {
        if (!outline[q].finite()) Fail("a non-finite collider point", op);
        if ((outline[q] - outline[p]).length() <= b2_linearSlop)
          Fail("collider points closer than the slop: " + Describe(c->path), op);
        twice += double(outline[p].x) * outline[q].y - double(outline[q].x) * outline[p].y;
      }
      if (!(twice > 0)) Fail("a collider outline that is not counter-clockwise", op);
    }
    auto* collider = c->GetComponent<engine::PolygonCollider2D>();
    if (collider && collider->loopCount() != c->colliderPaths().size())
      Fail("a cell collider that refused its outline: " + Describe(c->path), op);
  }
}

bool Finite(b2Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

float Cross(b2Vec2 a, b2Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

// Every shape in the world as Box2D would assert it, plus finite body states.
void CheckWorld(b2World& world, int op) {
  constexpr float kSlop2 = b2_linearSlop * b2_linearSlop;
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    if (!Finite(b->GetPosition()) || !std::isfinite(b->GetAngle()) ||
        !Finite(b->GetLinearVelocity()) || !std::isfinite(b->GetAngularVelocity()))
      Fail("a body with a non-finite position or velocity", op);
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      const b2Shape* s = f->GetShape();
      switch (s->GetType()) {
        case b2Shape::e_circle: {
          const auto* c = static_cast<const b2CircleShape*>(s);
          if (!Finite(c->m_p) || !(c->m_radius > 0) || !std::isfinite(c->m_radius))
            Fail("an invalid circle fixture", op);
          break;
        }
        case b2Shape::e_polygon: {
          const auto* p = static_cast<const b2PolygonShape*>(s);
          const int n = p->m_count;
          if (n < 3 || n > b2_maxPolygonVertices) Fail("a polygon fixture of bad vertex count", op);
          double twice = 0;
          for (int i = 0; i < n; ++i) {
            const b2Vec2 a = p->m_vertices[i], q = p->m_vertices[(i + 1) % n],
                         r = p->m_vertices[(i + 2) % n];
            if (!Finite(a) || !Finite(p->m_normals[i])) Fail("a non-finite polygon fixture", op);
            if (!(Cross(q - a, r - q) > 0)) Fail("a polygon fixture that is not convex", op);
            twice += double(a.x) * q.y - double(q.x) * a.y;
          }
          if (!(twice > 0)) Fail("a polygon fixture without positive area", op);
          break;
        }
        case b2Shape::e_chain: {
          const auto* c = static_cast<const b2ChainShape*>(s);
          // A loop repeats its first vertex at the end and needs three others; an open chain (a
          // stretch of a long outline) needs two.
          const bool loop = c->m_count > 2 && c->m_vertices[0] == c->m_vertices[c->m_count - 1];
          if (c->m_count < 2 || (loop && c->m_count < 4))
            Fail("a chain fixture of too few vertices", op);
          for (int i = 0; i < c->m_count; ++i)
            if (!Finite(c->m_vertices[i])) Fail("a non-finite chain vertex", op);
          for (int i = 1; i < c->m_count; ++i)
            if (b2DistanceSquared(c->m_vertices[i - 1], c->m_vertices[i]) <= kSlop2)
              Fail("chain vertices closer than the slop", op);
          if (!Finite(c->m_prevVertex) || !Finite(c->m_nextVertex))
            Fail("a non-finite chain ghost vertex", op);
          break;
        }
        case b2Shape::e_edge: {
          const auto* e = static_cast<const b2EdgeShape*>(s);
          if (!Finite(e->m_vertex1) || !Finite(e->m_vertex2) ||
              b2DistanceSquared(e->m_vertex1, e->m_vertex2) <= kSlop2)
            Fail("an invalid edge fixture", op);
          break;
        }
        default:
          Fail("a fixture of unknown type", op);
      }
    }
  }
}

// The soil as plain outlines in world units, for the ball checks.
struct SoilShape {
  std::vector<b2Vec2> pts;
  b2AABB box;
};

std::vector<SoilShape> SoilShapes(const std::vector<Kavro::Poly*>& cells) {
  std::vector<SoilShape> out;
  for (Kavro::Poly* c : cells) {
    if (c->path.size() < 3) continue;
    SoilShape s;
    for (const auto& p : c->path) s.pts.push_back({p.X * 0.01f, p.Y * 0.01f});
    s.box = {s.pts.front(), s.pts.front()};
    for (b2Vec2 v : s.pts) {
      s.box.lowerBound = b2Min(s.box.lowerBound, v);
      s.box.upperBound = b2Max(s.box.upperBound, v);
    }
    out.push_back(std::move(s));
  }
  return out;
}

bool InSoil(const std::vector<SoilShape>& soil, b2Vec2 p) {
  for (const SoilShape& s : soil) {
    if (p.x < s.box.lowerBound.x || p.y < s.box.lowerBound.y || p.x > s.box.upperBound.x ||
        p.y > s.box.upperBound.y)
      continue;
    bool inside = false;
    for (size_t i = 0, j = s.pts.size() - 1; i < s.pts.size(); j = i++) {
      const b2Vec2 a = s.pts[i], b = s.pts[j];
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
        inside = !inside;
    }
    if (inside) return true;
  }
  return false;
}

struct Ball {
  engine::Ref<engine::GameObject> object;
  engine::Rigidbody2D* body = nullptr;
  float radius = 0;
};

// A ball is buried when its centre and a ring just outside it all lie in soil: no part of it
// touches open ground, so it went through a collider. Resting contact sinks a ball by about
// b2_linearSlop, far less than the margin of the ring.
void CheckBalls(const std::vector<Ball>& balls, const std::vector<SoilShape>& soil, int op) {
  constexpr int kRing = 16;
  for (size_t i = 0; i < balls.size(); ++i) {
    const Ball& ball = balls[i];
    if (!ball.object) continue;
    const Vec2 c = ball.body->position();
    if (!c.finite()) Fail("ball " + std::to_string(i) + " at a non-finite position", op);
    const b2Vec2 centre{c.x, c.y};
    if (!InSoil(soil, centre)) continue;
    const float ring = ball.radius * 1.05f + 0.01f;
    bool buried = true;
    for (int k = 0; k < kRing && buried; ++k) {
      const float a = static_cast<float>(k) * (2.0f * b2_pi / kRing);
      buried = InSoil(soil, centre + ring * b2Vec2{std::cos(a), std::sin(a)});
    }
    if (buried)
      Fail("ball " + std::to_string(i) + " of radius " + std::to_string(ball.radius) +
               " buried in soil at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")",
           op);
  }
}

// Every cell's outline and active state, to show that an ignored operation changed nothing.
using Snapshot = std::vector<std::pair<bool, ClipperLib::Path>>;

Snapshot Snap(engine::Transform& soil) {
  Snapshot s;
  for (int i = 0; i < soil.childCount(); ++i) {
    engine::GameObject& o = soil.GetChild(i)->gameObject();
    auto* p = o.GetComponent<Kavro::Poly>();
    s.emplace_back(o.live() && o.activeInHierarchy(), p ? p->path : ClipperLib::Path{});
  }
  return s;
}

// Hands the frame's touches and then the pointer to the digger, as the game manager does in its
// frame update.
class DigDriver : public engine::Component {
  KAVRO_COMPONENT(DigDriver)
 public:
  Kavro::SoilDigger* dig = nullptr;
  void Update() override {
    for (const engine::Touch& t : engine::Input::touches()) dig->HandleTouch(t);
    dig->ClickMouse();
  }
};

void Trace(int op, int kind, const std::vector<Kavro::Poly*>& cells,
           const std::vector<Ball>& balls) {
  static const char* const kNames[] = {"drag", "touches", "round", "box", "star", "line", "wait"};
  double area = 0;
  for (Kavro::Poly* c : cells) area += c->area;
  float lowest = INFINITY;
  for (const Ball& b : balls)
    if (b.object) lowest = std::min(lowest, b.body->position().y);
  std::fprintf(stderr, "op %d %s: %zu cells, soil area %.2f, lowest ball at y %.2f\n", op,
               kNames[kind], cells.size(), area, lowest);
}

void RunFrames(engine::Engine& eng, int frames) {
  // One fixed step per frame, as at 50 frames per second.
  eng.RunFrames(frames, engine::kFixedDeltaTime);
}

}  // namespace

// Runs one operation of kind `kind`, read from `in`; false when it had neither a usable
// position (for drags) nor only finite values (for holes), so it must leave the soil as it was.
bool RunOperation(int kind, Reader& in, engine::Engine& eng, engine::InputModule& input,
                  Kavro::SoilDigger& dig) {
  bool counts = true;
  switch (kind) {
    case 0: {  // a finger dragged through the input feeder, balls rolling between moves
      const int finger = in.Byte() % 3;
      Vec2 p{in.Coord(kLo, kHi), in.Coord(kLo, kHi)};
      counts = p.finite();
      input.FingerDown(finger, p);
      RunFrames(eng, 1);
      const int moves = in.Byte() % 9;
      for (int m = 0; m < moves; ++m) {
        p = {in.Coord(kLo, kHi), in.Coord(kLo, kHi)};
        counts = counts || p.finite();
        input.FingerMove(finger, p);
        RunFrames(eng, 1 + in.Byte() % 3);
      }
      if (in.Byte() & 1) {
        input.FingerUp(finger, p);
      } else {
        input.FingerCancel(finger);
      }
      RunFrames(eng, 1);
      break;
    }
    case 1: {  // touches handed straight to the digger, in any phase order
      const int finger = in.Byte() % 3;
      Vec2 p{in.Coord(kLo, kHi), in.Coord(kLo, kHi)};
      counts = p.finite();
      engine::Touch t;
      t.fingerId = finger;
      t.position = p;
      const int steps = 1 + in.Byte() % 8;
      for (int m = 0; m < steps; ++m) {
        t.phase = static_cast<engine::TouchPhase>(in.Byte() % 5);
        const Vec2 q{in.Coord(kLo, kHi), in.Coord(kLo, kHi)};
        counts = counts || q.finite();
        t.deltaPosition = q - p;
        t.position = q;
        dig.HandleTouch(t);
        p = q;
      }
      break;
    }
    case 2: {
      const engine::Vec3 at{in.Coord(kLo, kHi), in.Coord(kLo, kHi), 0};
      const float radius = in.Coord(0, 6);
      counts = at.xy().finite() && std::isfinite(radius);
      dig.CutRoundHoleAt(at, radius);
      break;
    }
    case 3: {
      const engine::Vec3 at{in.Coord(kLo, kHi), in.Coord(kLo, kHi), 0};
      const Vec2 boxSize{in.Coord(0, 12), in.Coord(0, 12)};
      const float angle = in.Coord(-360, 360);
      counts = at.xy().finite() && boxSize.finite() && std::isfinite(angle);
      dig.CutBoxHoleAt(at, boxSize, angle);
      break;
    }
    case 4: {
      const engine::Vec3 at{in.Coord(kLo, kHi), in.Coord(kLo, kHi), 0};
      const float outer = in.Coord(0, 8), inner = in.Coord(-1, 4);
      counts = at.xy().finite() && std::isfinite(outer) && std::isfinite(inner);
      dig.CutExplosionHoleAt(at, outer, inner);
      break;
    }
    case 5: {
      const Vec2 from{in.Coord(kLo, kHi), in.Coord(kLo, kHi)};
      const Vec2 to{in.Coord(kLo, kHi), in.Coord(kLo, kHi)};
      const float radius = in.Coord(0, 4);
      counts = from.finite() && to.finite() && std::isfinite(radius);
      dig.CutRoundedLine(from, to, radius);
      break;
    }
    default:  // waiting: the balls roll into what was dug
      RunFrames(eng, 1 + in.Byte() % 40);
      break;
  }
  return counts;
}

int RunSoilDigInput(const uint8_t* data, size_t size) {
  // Quiet: bad input is meant to log warnings.
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  Reader in(data, size);
  engine::Engine eng;
  engine::InputModule input(eng);
  kavro_app::RegisterAllTypes(eng.types());
  engine::Physics2D& physics = engine::Physics2D::Get();

  const std::unique_ptr<engine::GameObject> cellTemplate = Kavro::soil::CreateCellTemplate(eng);
  const engine::GameObject* tmpl = cellTemplate.get();
  engine::GameObject* soil = eng.CreateObject("Soil");
  std::vector<engine::Ref<engine::GameObject>> levelObjects;
  const int rowno = in.Byte() % 6, colno = in.Byte() % 6;
  Kavro::soil::BuildSoilGrid(eng, *tmpl, &soil->transform(), rowno, colno, nullptr, &levelObjects);

  // A floor below the grid keeps the balls that roll off in play.
  engine::GameObject* floor = eng.CreateObject("Floor");
  floor->transform().SetPosition({14.0f, -1.0f, 0.0f});
  floor->AddComponent<engine::BoxCollider2D>()->SetSize({200.0f, 2.0f});

  // Balls dropped above the grid, from a seed in the input.
  const int ballCount = in.Byte() % (kMaxBalls + 1);
  engine::Random random(in.Byte() * 256u + in.Byte());
  const float top = 4.0f * static_cast<float>(colno + 1);
  const float right = 4.0f * static_cast<float>(rowno + 1);
  std::vector<Ball> balls;
  for (int i = 0; i < ballCount; ++i) {
    Ball b;
    b.radius = random.Range(0.1f, 0.8f);
    engine::GameObject* o = eng.CreateObject("Ball" + std::to_string(i));
    o->transform().SetPosition(
        {random.Range(3.0f, right + 1.0f), random.Range(top + 1, top + 9), 0});
    b.body = o->AddComponent<engine::Rigidbody2D>();
    o->AddComponent<engine::CircleCollider2D>()->SetRadius(b.radius);
    // A quarter of them thrown at the soil, as a blast throws balls.
    if (random.value() < 0.25f)
      b.body->SetVelocity({random.Range(-20.0f, 20.0f), random.Range(-40.0f, 0.0f)});
    b.object = o;
    balls.push_back(b);
  }

  Kavro::SoilDigger dig;
  dig.soilParent = &soil->transform();
  dig.levelObjects = &levelObjects;
  // Split-off pieces are copies of the active template: live cells that later cuts cut again.
  dig.hooks.templateOf = [tmpl](const std::string& name) {
    return name == "Poly" ? tmpl : nullptr;
  };
  dig.hooks.screenToWorld = [](Vec2 s) { return s; };
  dig.hooks.overUI = [](int, Vec2 s) { return s.y > 70.0f; };
  eng.CreateObject("Driver")->AddComponent<DigDriver>()->dig = &dig;

  // SOIL_FUZZ_TRACE=1 prints one line per operation, to see what a saved input does.
  const bool trace = std::getenv("SOIL_FUZZ_TRACE") != nullptr;
  // Let the balls land before the first cut.
  RunFrames(eng, in.Byte() % 64);

  for (int op = 0; in.more() && op < kMaxOps; ++op) {
    const Snapshot before = Snap(soil->transform());
    // Whether the operation had some usable position (for drags) or nothing but finite values
    // (for holes); an operation with neither must leave the soil as it was.
    const int kind = in.Byte() % 7;
    const bool counts = RunOperation(kind, in, eng, input, dig);
    if (!counts && !(Snap(soil->transform()) == before))
      Fail("an operation with no finite input changed the soil", op);
    RunFrames(eng, in.Byte() % 4);

    const std::vector<Kavro::Poly*> cells = LiveCells(soil->transform());
    if (trace) Trace(op, kind, cells, balls);
    CheckCells(cells, op);
    CheckWorld(physics.world(), op);
    CheckBalls(balls, SoilShapes(cells), op);
    if (dig.touchingFingers < 0) Fail("a negative finger count", op);
  }
  return 0;
}

}  // namespace kavro_fuzz
