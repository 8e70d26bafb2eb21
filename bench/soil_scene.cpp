/*
 * Builds a soil grid in an engine of its own, cuts it and measures what is left. The constructor
 * prepares the types, the cell template and the digger's hooks, which Reset and the later cuts
 * rely on. Reset records the box around the cell outlines, and FingerStrokes copies that box as
 * the limits of its walk. Age feeds one kind of cut to the digger and runs an engine frame after
 * each.
 */
#include "bench/soil_scene.h"

#include <algorithm>
#include <cmath>

#include "app/type_factory.h"
#include "engine/core/log.h"
#include "game/level/level_links.h"
#include "game/records/game_globals.h"
#include "game/soil/poly.h"
#include "game/soil/soil_grid.h"

namespace bench_support {

using engine::Vec2;

SoilScene::SoilScene() {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  kavro_app::RegisterAllTypes(eng.types());
  tmpl = Kavro::soil::CreateCellTemplate(eng);
  // Cells from the shared shape, the debris from the game's own template, started as the game
  // starts it.
  dig.hooks.templateOf = [this](const std::string& n) -> const engine::GameObject* {
    // The hook captures this and returns a pointer the scene owns, so the scene must stay at one
    // address, with tmpl alive, while dig can call it.
    if (n == "Poly") return tmpl.get();
    return eng.resources().LoadTemplate(n);
  };
  dig.hooks.initSandBurst = [](engine::GameObject& burst, int amount, float radius) {
    if (auto* sand = burst.GetComponent<Kavro::SandBurstLink>()) sand->Init(amount, radius);
  };
  Reset();
}

void SoilScene::Reset() {
  if (soil) eng.DestroyImmediate(soil);
  levelObjects.clear();
  soil = eng.CreateObject("Soil");
  // The old parent transform goes with the old soil, so the digger must be pointed at the new one
  // before the next cut.
  dig.soilParent = &soil->transform();
  dig.levelObjects = &levelObjects;
  const auto cells = Kavro::soil::BuildSoilGrid(eng, *tmpl, &soil->transform(), kSoilRows,
                                                kSoilColumns, nullptr, &levelObjects);
  // The box starts inside out, so the first outline point sets both corners.
  low_ = {1e9f, 1e9f};
  high_ = {-1e9f, -1e9f};
  for (const Kavro::Poly* cell : cells)
    for (const auto& p : cell->path) {
      // Outline points are in hundredths of a world unit: an X of 250 gives 2.5.
      const Vec2 w{static_cast<float>(p.X) / 100.0f, static_cast<float>(p.Y) / 100.0f};
      low_ = {std::min(low_.x, w.x), std::min(low_.y, w.y)};
      high_ = {std::max(high_.x, w.x), std::max(high_.y, w.y)};
    }
}

namespace {

template <typename F>
void EachLiveCell(const engine::GameObject& soil, F&& f) {
  for (const auto& child : soil.children())
    if (child->live() && child->activeInHierarchy())
      if (const auto* p = child->GetComponent<Kavro::Poly>()) f(*p);
}

}  // namespace

double SoilScene::SoilArea() const {
  double area = 0;
  EachLiveCell(*soil, [&](const Kavro::Poly& p) { area += p.area; });
  return area;
}

int SoilScene::LiveCells() const {
  int n = 0;
  EachLiveCell(*soil, [&](const Kavro::Poly&) { ++n; });
  return n;
}

size_t SoilScene::OutlinePoints() const {
  size_t n = 0;
  EachLiveCell(*soil, [&](const Kavro::Poly& p) { n += p.path.size(); });
  return n;
}

size_t SoilScene::LargestOutline() const {
  size_t n = 0;
  EachLiveCell(*soil, [&](const Kavro::Poly& p) { n = std::max(n, p.path.size()); });
  return n;
}

FingerStrokes::FingerStrokes(const SoilScene& scene, uint32_t seed)
    : rng_(seed), low_(scene.low()), high_(scene.high()) {}

FingerStrokes::Cut FingerStrokes::Next() {
  if (left_ == 0) {
    at_ = {rng_.Range(low_.x, high_.x), rng_.Range(low_.y, high_.y)};
    heading_ = rng_.Range(0.0f, 6.2831853f);
    left_ = kStrokeCuts;
  }
  --left_;
  heading_ += rng_.Range(-0.25f, 0.25f);
  Vec2 to{at_.x + kStep * std::cos(heading_), at_.y + kStep * std::sin(heading_)};
  // A finger stays on the soil: it turns back from the grid's edge.
  if (to.x < low_.x || to.x > high_.x || to.y < low_.y || to.y > high_.y) {
    // The half turn takes effect on the next cut; this one is clamped to the edge. With the edge
    // at x = 10, a finger at 9.8 heading straight for it aims at 10.4, stops at 10 and next moves
    // to about 9.4.
    heading_ += 3.1415926f;
    to = {std::clamp(to.x, low_.x, high_.x), std::clamp(to.y, low_.y, high_.y)};
  }
  const Cut cut{at_, to};
  at_ = to;
  return cut;
}

void CutFinger(SoilScene& scene, const FingerStrokes::Cut& cut) {
  scene.dig.CutRoundedLine(cut.from, cut.to, Kavro::GameGlobals::cutRadius);
}

void CutSmall(SoilScene& scene, engine::Random& rng) {
  const Vec2 a{rng.Range(2.0f, 46.0f), rng.Range(2.0f, 86.0f)};
  switch (rng.Range(0, 3)) {
    case 0:
      scene.dig.CutRoundedLine(a, a + Vec2{rng.Range(-0.5f, 0.5f), rng.Range(-0.5f, 0.5f)}, 0.12f);
      break;
    case 1:
      scene.dig.CutRoundHoleAt({a, 0}, rng.Range(0.1f, 0.3f));
      break;
    default:
      scene.dig.CutBoxHoleAt({a, 0}, {rng.Range(0.05f, 0.3f), rng.Range(0.05f, 0.3f)},
                             rng.Range(0.0f, 360.0f));
      break;
  }
}

void Age(SoilScene& scene, int cuts, Ageing how) {
  // Both generators restart from the same seed at each call, so two calls of 500 finger cuts on
  // one grid repeat the same strokes instead of continuing as one run of 1,000.
  FingerStrokes strokes(scene, 99);
  engine::Random rng(99);
  for (int i = 0; i < cuts; ++i) {
    if (how == Ageing::FingerStrokes)
      CutFinger(scene, strokes.Next());
    else
      CutSmall(scene, rng);
    scene.eng.Frame(engine::kFixedDeltaTime);
  }
}

}  // namespace bench_support
