// The soil the digging benchmarks cut: the game's 10 x 20 grid of cells (40 x 80 world units) from
// the shared cell template, with the game's digger and debris, and the two ways a grid is aged
// before it is measured.
//
// Finger strokes: what play does to soil. A stroke starts anywhere over the grid and walks on, one
// finger-wide cut (the game's cutter radius) a frame, each from where the last one ended, turning a
// little each frame, as a finger drags; a new stroke starts every kStrokeCuts cuts. A thousand of
// them (17 seconds of digging) leave about a third of the soil, its edges scalloped by the cuts.
//
// Small random cuts: thin drags, holes and boxes a few tenths of a unit across anywhere over the
// grid. Most of the soil survives 10,000 of them, so the outlines keep the whole history.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "game/soil/soil_digger.h"

namespace bench_support {

inline constexpr int kSoilRows = 10, kSoilColumns = 20;

struct SoilScene {
  engine::Engine eng;
  std::unique_ptr<engine::GameObject> tmpl;
  engine::GameObject* soil = nullptr;
  std::vector<engine::Ref<engine::GameObject>> levelObjects;
  Kavro::SoilDigger dig;

  SoilScene();
  // A fresh grid in place of the soil there is.
  void Reset();
  // Square world units of live soil.
  double SoilArea() const;
  // Live cells, and the points of all their outlines together.
  int LiveCells() const;
  size_t OutlinePoints() const;
  // The largest single outline.
  size_t LargestOutline() const;
  // The box the grid fills, world units.
  engine::Vec2 low() const { return low_; }
  engine::Vec2 high() const { return high_; }

 private:
  engine::Vec2 low_{}, high_{};
};

// A finger dragging across the soil: Next() is the next frame's cut, from the last point to the
// new one. Seeded, so both sides of a comparison (and every run) cut the same strokes.
class FingerStrokes {
 public:
  static constexpr int kStrokeCuts = 40;
  // World units a finger moves in a frame: a brisk drag.
  static constexpr float kStep = 0.6f;

  FingerStrokes(const SoilScene& scene, uint32_t seed);
  struct Cut {
    engine::Vec2 from, to;
  };
  Cut Next();

 private:
  engine::Random rng_;
  engine::Vec2 low_, high_;
  engine::Vec2 at_{};
  float heading_ = 0;
  int left_ = 0;
};

// The game's finger-wide cut.
void CutFinger(SoilScene& scene, const FingerStrokes::Cut& cut);
// One of the small random cuts (see above).
void CutSmall(SoilScene& scene, engine::Random& rng);

enum class Ageing { FingerStrokes, SmallCuts };
// `cuts` cuts of the given kind, each followed by a frame (physics step included), as in play.
void Age(SoilScene& scene, int cuts, Ageing how);

}  // namespace bench_support
