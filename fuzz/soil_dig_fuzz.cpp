#include "fuzz/soil_dig_fuzz.h"

#include <box2d/b2_common.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/soil/poly.h"
#include "game/soil/soil_digger.h"
#include "game/soil/soil_grid.h"
#include "game/soil/soil_path.h"
#include "game/soil/soil_types.h"

namespace kavro_fuzz {

namespace {

using engine::Vec2;

class Reader {
 public:
  Reader(const uint8_t* d, size_t n) : d_(d), n_(n) {}
  bool more() const { return i_ < n_; }
  uint8_t Byte() { return i_ < n_ ? d_[i_++] : 0; }
  // Mostly positions over the soil, sometimes any float at all (NaN, infinities, huge, tiny).
  float Coord(float lo, float hi) {
    const uint8_t mode = Byte();
    if (mode < 224) return lo + (hi - lo) * (static_cast<float>(Byte()) / 255.0f);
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

[[noreturn]] void Fail(const char* what, int op) {
  std::fprintf(stderr, "soil fuzz: %s after operation %d\n", what, op);
  std::abort();
}

void Check(const std::vector<Kavro::Poly*>& cells, int op) {
  for (Kavro::Poly* c : cells) {
    if (!c->gameObject().live() || !c->gameObject().activeInHierarchy()) continue;
    if (c->path.empty()) continue;
    if (!(c->area > 0.0f)) Fail("a cell with no or negative area", op);
    if (!Kavro::soil::IsStrictlySimple(c->path)) Fail("a self-intersecting cell outline", op);
    const int verts = c->mesh ? c->mesh->vertexCount() : 0;
    for (int i : c->mesh->triangles())
      if (i < 0 || i >= verts) Fail("a mesh index past the vertices", op);
    for (const auto& outline : c->colliderPaths()) {
      if (outline.size() < 3) Fail("a collider outline of fewer than 3 points", op);
      double twice = 0;
      for (size_t p = outline.size() - 1, q = 0; q < outline.size(); p = q++) {
        if (!outline[q].finite()) Fail("a non-finite collider point", op);
        if ((outline[q] - outline[p]).length() <= b2_linearSlop)
          Fail("collider points closer than the slop", op);
        twice += double(outline[p].x) * outline[q].y - double(outline[q].x) * outline[p].y;
      }
      if (!(twice > 0)) Fail("a collider outline that is not counter-clockwise", op);
    }
  }
}

std::vector<Kavro::Poly*> LiveCells(engine::Transform& soil) {
  std::vector<Kavro::Poly*> out;
  for (int i = 0; i < soil.childCount(); ++i)
    if (auto* p = soil.GetChild(i)->gameObject().GetComponent<Kavro::Poly>()) out.push_back(p);
  return out;
}

}  // namespace

int RunSoilDigInput(const uint8_t* data, size_t size) {
  // Quiet: bad input is meant to log warnings.
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  Reader in(data, size);
  engine::Engine eng;
  RegisterSoilTypes(eng.types());
  engine::GameObject* tmpl = Kavro::soil::CreateCellTemplate(eng);
  engine::GameObject* soil = eng.CreateObject("Soil");
  std::vector<engine::Ref<engine::GameObject>> levelObjects;
  const int rowno = in.Byte() % 6, colno = in.Byte() % 6;
  Kavro::soil::BuildSoilGrid(eng, *tmpl, &soil->transform(), rowno, colno, nullptr, &levelObjects);

  Kavro::SoilDigger dig;
  dig.soilParent = &soil->transform();
  dig.levelObjects = &levelObjects;
  dig.hooks.templateOf = [tmpl](const std::string& name) {
    return name == "Poly" ? tmpl : nullptr;
  };
  dig.hooks.screenToWorld = [](Vec2 s) { return s; };
  dig.hooks.overUI = [](int, Vec2 s) { return s.y > 70.0f; };

  // World extent of the largest grid, with a margin to dig past its edges.
  constexpr float kLo = -4.0f, kHi = 30.0f;
  for (int op = 0; in.more() && op < 64; ++op) {
    switch (in.Byte() % 5) {
      case 0: {  // a finger drag of up to 8 moves
        const int finger = in.Byte() % 3;
        Vec2 p{in.Coord(kLo, kHi), in.Coord(kLo, kHi)};
        engine::Touch t;
        t.fingerId = finger;
        t.phase = engine::TouchPhase::Began;
        t.position = p;
        dig.HandleTouch(t);
        const int moves = in.Byte() % 9;
        for (int m = 0; m < moves; ++m) {
          const Vec2 q{in.Coord(kLo, kHi), in.Coord(kLo, kHi)};
          t.phase = (q == p) ? engine::TouchPhase::Stationary : engine::TouchPhase::Moved;
          t.deltaPosition = q - p;
          t.position = q;
          dig.HandleTouch(t);
          p = q;
        }
        t.phase = (in.Byte() & 1) ? engine::TouchPhase::Ended : engine::TouchPhase::Canceled;
        t.deltaPosition = {};
        dig.HandleTouch(t);
        break;
      }
      case 1:
        dig.CutRoundHoleAt({in.Coord(kLo, kHi), in.Coord(kLo, kHi), 0}, in.Coord(0, 6));
        break;
      case 2:
        dig.CutBoxHoleAt({in.Coord(kLo, kHi), in.Coord(kLo, kHi), 0},
                         {in.Coord(0, 12), in.Coord(0, 12)}, in.Coord(-360, 360));
        break;
      case 3:
        dig.CutExplosionHoleAt({in.Coord(kLo, kHi), in.Coord(kLo, kHi), 0}, in.Coord(0, 8),
                               in.Coord(-1, 4));
        break;
      default:
        dig.CutRoundedLine({in.Coord(kLo, kHi), in.Coord(kLo, kHi)},
                           {in.Coord(kLo, kHi), in.Coord(kLo, kHi)}, in.Coord(0, 4));
        break;
    }
    Check(LiveCells(soil->transform()), op);
    if (dig.touchingFingers < 0) Fail("a negative finger count", op);
  }
  eng.RunFrames(1);
  return 0;
}

}  // namespace kavro_fuzz
