#include "game/soil/soil_digger.h"
#include "app/type_factory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/input/input_module.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_types.h"
#include "game/soil/cutter_shapes.h"
#include "game/soil/poly.h"
#include "game/soil/soil_grid.h"
#include "game/soil/soil_path.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Touch;
using engine::TouchPhase;
using engine::Vec2;
using Kavro::Poly;
using Kavro::SoilDigger;

// A level's soil as setup leaves it, with a digger whose hooks write down what they were told.
// Screen pixels map to world units by a tenth, so pixel (60, 60) is the world point (6, 6).
class DigTest : public testing_support::EngineTest {
 protected:
  DigTest() : EngineTest("game/soil") {
    kavro_app::RegisterAllTypes(eng().types());
    soil_ = eng().CreateObject("Soil");
    dig_.soilParent = &soil_->transform();
    dig_.levelObjects = &levelObjects_;
    dig_.hooks.templateOf = [this](const std::string& name) {
      return eng().resources().LoadTemplate(name);
    };
    dig_.hooks.screenToWorld = [](Vec2 s) { return s / 10.0f; };
    // With uiTop_ at its starting -1, no pixel whose y is zero or more counts as interface. A test
    // raises uiTop_ to cover a band of low y values, or the whole screen.
    dig_.hooks.overUI = [this](int, Vec2 s) { return s.y < uiTop_; };
    dig_.hooks.setPressed = [this](bool p) { pressed_.push_back(p); };
    dig_.hooks.initSandBurst = [this](engine::GameObject&, int amount, float radius) {
      bursts_.push_back({amount, radius});
    };
    dig_.hooks.nextSection = [this] { ++sections_; };
    dig_.hooks.appendDrag = [this](Vec2 w) { drags_.push_back(w); };
    dig_.hooks.tracePlayback = [this](Vec2 w) { traced_.push_back(w); };
    // These hooks read the flags when they are called, so a test can flip recording_, playing_ or
    // paused_ between two touches.
    dig_.hooks.isRecordingSolution = [this] { return recording_; };
    dig_.hooks.isPlayingSolution = [this] { return playing_; };
    dig_.hooks.physicsPaused = [this] { return paused_; };
    dig_.hooks.addTimeSpent = [this](float s) { spent_.push_back(s); };
  }

  // The first count runs along x and the second along y: (3, 2) covers x 4 to 16 and y 4 to 12,
  // six cells of 4 by 4 and 96 square units in all. A failed ASSERT leaves only this helper, not
  // the test that called it.
  void PathGrid(int rowno, int colno) {
    const engine::GameObject* tmpl = eng().resources().LoadTemplate("Poly");
    ASSERT_NE(tmpl, nullptr);
    Kavro::soil::BuildSoilGrid(eng(), *tmpl, &soil_->transform(), rowno, colno, nullptr,
                               &levelObjects_);
  }

  // Cells are found through the soil parent's children, so pieces split off by a cut are counted
  // as well. Passing false also returns cells that were deactivated but are still live.
  std::vector<Poly*> Cells(bool activeOnly = true) const {
    std::vector<Poly*> out;
    for (const auto& c : soil_->children())
      if (c->live() && (!activeOnly || c->activeInHierarchy()))
        if (auto* p = c->GetComponent<Poly>()) out.push_back(p);
    return out;
  }

  // PointInPolygon gives 0 only for a point outside, and -1 on an edge, so a point exactly on a
  // cut's outline still reads as soil. Sample points should therefore lie clear of the edges a cut
  // leaves.
  bool SoilAt(double x, double y) const {
    const ClipperLib::IntPoint pt{static_cast<ClipperLib::cInt>(x * 100),
                                  static_cast<ClipperLib::cInt>(y * 100)};
    for (Poly* p : Cells())
      if (ClipperLib::PointInPolygon(pt, p->path) != 0) return true;
    return false;
  }

  double SoilArea() const {
    double a = 0;
    for (Poly* p : Cells()) a += p->area;
    return a;
  }

  // A simple outline of n points fills with n - 2 triangles, so a lower count means triangulation
  // stopped early and part of the cell would have no mesh.
  void ExpectSoundCells() const {
    for (Poly* p : Cells()) {
      EXPECT_GT(p->area, 0.0f);
      EXPECT_TRUE(Kavro::soil::IsStrictlySimple(p->path));
      EXPECT_EQ(p->mesh->triangleCount(), static_cast<int>(p->path.size()) - 2);
    }
  }

  // The delta is not worked out from earlier calls: a test that moves a finger has to pass one
  // that matches the step from its last position.
  static Touch At(int finger, TouchPhase phase, Vec2 pos, Vec2 delta = {}) {
    Touch t;
    t.fingerId = finger;
    t.phase = phase;
    t.position = pos;
    t.deltaPosition = delta;
    return t;
  }

  struct Burst {
    int amount;
    float radius;
  };

  engine::GameObject* soil_ = nullptr;
  // Both the grid builder and the digger append here, so its size counts the original cells plus
  // the pieces that cuts split off.
  std::vector<engine::Ref<engine::GameObject>> levelObjects_;
  SoilDigger dig_;
  float uiTop_ = -1;
  bool recording_ = false, playing_ = false, paused_ = false;
  std::vector<bool> pressed_;
  std::vector<Burst> bursts_;
  std::vector<Vec2> drags_, traced_;
  std::vector<float> spent_;
  int sections_ = 0;
};

TEST_F(DigTest, GridOfThreeByTwoMakesSixCellsNamedPoly) {
  PathGrid(3, 2);
  const auto cells = Cells();
  ASSERT_EQ(cells.size(), 6u);
  EXPECT_EQ(levelObjects_.size(), 6u);
  // The maxima can start at zero because the whole grid lies at positive coordinates.
  Kavro::soil::PathBounds all{1 << 30, 1 << 30, 0, 0};
  for (Poly* c : cells) {
    EXPECT_EQ(c->gameObject().name(), "Poly");
    const auto b = Kavro::soil::BoundsOf(c->path);
    all = {std::min(all.minX, b.minX), std::min(all.minY, b.minY), std::max(all.maxX, b.maxX),
           std::max(all.maxY, b.maxY)};
  }
  EXPECT_EQ(all.minX, 400);
  EXPECT_EQ(all.maxX, 1600);
  EXPECT_EQ(all.minY, 400);
  EXPECT_EQ(all.maxY, 1200);
  // Cells go column by column: (1, 1), (1, 2), (2, 1), ...
  EXPECT_EQ(cells[1]->px, 1);
  EXPECT_EQ(cells[1]->py, 2);
}

TEST_F(DigTest, GridWithoutRowsOrColumnsMakesNothing) {
  PathGrid(0, 4);
  PathGrid(4, 0);
  EXPECT_TRUE(Cells().empty());
  // A cut where there are no cells at all must pass quietly and spawn no sand.
  dig_.CutRoundHoleAt({6, 6, 0}, 1.0f);
  EXPECT_TRUE(bursts_.empty());
}

TEST_F(DigTest, FirstCellCarriesItsMeshesAndBevel) {
  PathGrid(1, 1);
  Poly* c = Cells().at(0);
  EXPECT_FLOAT_EQ(c->area, 16.0f);
  EXPECT_FLOAT_EQ(c->size, 8.6f);
  EXPECT_FLOAT_EQ(c->size2, 1.0f);
  EXPECT_EQ(c->mesh->name(), "Mesh");
  ASSERT_EQ(c->mesh->vertexCount(), 4);
  EXPECT_NEAR(c->mesh->uv()[0].x, 0.965f, 0.0005f);
  EXPECT_NEAR(c->mesh->uv()[0].y, 0.965f, 0.0005f);
  // The bevel has two vertices for each of the four outline points and two triangles for each of
  // the four edges.
  EXPECT_EQ(c->bevelMesh->vertexCount(), 8);
  EXPECT_EQ(c->bevelMesh->triangleCount(), 8);
  ASSERT_TRUE(c->bevelObject);
  EXPECT_EQ(c->bevelObject->parent(), &c->gameObject()) << "the copy's own bevel child";
  EXPECT_EQ(c->GetComponent<engine::MeshFilter>()->sharedMesh, c->mesh);
  EXPECT_EQ(c->bevelObject->GetComponent<engine::MeshFilter>()->sharedMesh, c->bevelMesh);
  auto* collider = c->GetComponent<engine::PolygonCollider2D>();
  ASSERT_EQ(collider->pathCount(), 1);
  EXPECT_EQ(collider->GetPath(0).size(), 4u);
  c->CleanUp();
  EXPECT_EQ(c->mesh, nullptr);
  EXPECT_EQ(c->bevelMesh, nullptr);
}

// A piece split off a cell looks like the cell: without its sand it would show the template's
// bare material, a pale patch wherever a tunnel leaves a corner of a cell.
TEST_F(DigTest, SandTextureGoesOnTheCellAndBevelMaterialsAndOnEveryPieceSplitOff) {
  const engine::GameObject* tmpl = eng().resources().LoadTemplate("Poly");
  auto sand = std::make_shared<engine::Texture2D>("SandColor/3", 4, 4);
  Kavro::soil::BuildSoilGrid(eng(), *tmpl, &soil_->transform(), 1, 1, sand);
  dig_.CutRoundedLine({2, 6}, {10, 6}, 1.0f);
  ASSERT_EQ(Cells().size(), 2u);
  const auto sandOf = [](const engine::GameObject& o) {
    const auto material = o.GetComponent<engine::MeshRenderer>()->sharedMaterial();
    return material ? material->mainTexture() : nullptr;
  };
  for (const Poly* c : Cells()) {
    EXPECT_EQ(sandOf(c->gameObject()), sand);
    EXPECT_EQ(sandOf(*c->bevelObject), sand);
  }
}

TEST_F(DigTest, TouchDownInTheSoilCutsAFingerCircle) {
  PathGrid(3, 2);
  // Pixel (100, 80) is world (10, 8), so a radius of 3 clears y 5 to 11. That is why the sample at
  // 10.5 is open while the one at 4.5 is still soil.
  dig_.HandleTouch(At(0, TouchPhase::Began, {100, 80}));
  EXPECT_FALSE(SoilAt(10, 8));
  EXPECT_FALSE(SoilAt(10, 10.5));
  EXPECT_TRUE(SoilAt(10, 4.5));
  // A radius-3 circle (34 points, about 28 square units) all inside the soil.
  EXPECT_NEAR(SoilArea(), 96.0 - 28.1, 0.2);
  EXPECT_EQ(dig_.touchingFingers, 1);
  ASSERT_FALSE(pressed_.empty());
  EXPECT_TRUE(pressed_.back());
  ASSERT_FALSE(bursts_.empty());
  EXPECT_FLOAT_EQ(bursts_[0].radius, 3.0f);
  ExpectSoundCells();
}

TEST_F(DigTest, DragOpensATunnelAndSplitsCells) {
  PathGrid(3, 2);
  dig_.HandleTouch(At(0, TouchPhase::Began, {20, 80}));
  // Each move is 10 pixels, one world unit, from x 3 to 18 along y = 8, the border between the two
  // rows. The finger's radius of 3 opens y 5 to 11 through both, leaving strips at the bottom and
  // top.
  for (float x = 30; x <= 180; x += 10)
    dig_.HandleTouch(At(0, TouchPhase::Moved, {x, 80}, {10, 0}));
  for (double x = 4.5; x < 16; x += 0.5) EXPECT_FALSE(SoilAt(x, 8)) << x;
  EXPECT_TRUE(SoilAt(10, 4.5));
  EXPECT_TRUE(SoilAt(10, 11.5));
  ExpectSoundCells();
}

TEST_F(DigTest, NarrowLineAcrossTheGridSplitsEveryCellItCrosses) {
  // A radius-1 line at y = 6 runs through the middle of the bottom row: each of its three cells
  // keeps its lower piece and gains a new cell for the upper one.
  PathGrid(3, 2);
  EXPECT_TRUE(dig_.CutRoundedLine({2, 6}, {18, 6}, 1.0f));
  EXPECT_EQ(levelObjects_.size(), 9u);
  for (const auto& o : levelObjects_) EXPECT_EQ(o->name(), "Poly");
  for (double x = 4.5; x < 16; x += 0.5) {
    EXPECT_FALSE(SoilAt(x, 6)) << x;
    EXPECT_TRUE(SoilAt(x, 4.5)) << x;
    EXPECT_TRUE(SoilAt(x, 7.5)) << x;
  }
  // The first piece stays in the cell that was cut; the other is a new cell.
  EXPECT_EQ(Cells().size(), 9u);
  ExpectSoundCells();
  // Each piece stands on its grid cell's static body: six bodies, the split-off upper pieces on
  // those of the cells below them.
  std::set<const b2Body*> bodies;
  for (const Kavro::Poly* c : Cells()) {
    const auto* collider = c->GetComponent<engine::PolygonCollider2D>();
    ASSERT_TRUE(collider && collider->built());
    bodies.insert(collider->body());
    for (const Kavro::Poly* d : Cells())
      EXPECT_EQ(collider->body() == d->GetComponent<engine::PolygonCollider2D>()->body(),
                c->bodyGroup == d->bodyGroup);
  }
  EXPECT_EQ(bodies.size(), 6u);
}

// The shared cell shape (benchmarks and the digging fuzzer build soil from it) must make live
// pieces as the game's template does, or every piece a cut splits off vanishes unseen.
TEST_F(DigTest, PiecesSplitFromTheSharedCellShapeLiveAndAreCutAgain) {
  const std::unique_ptr<engine::GameObject> shape = Kavro::soil::CreateCellTemplate(eng());
  // The lambda refers to the local shape, so this hook must not be called once the test body has
  // ended.
  dig_.hooks.templateOf = [&](const std::string& name) {
    return name == "Poly" ? shape.get() : nullptr;
  };
  Kavro::soil::BuildSoilGrid(eng(), *shape, &soil_->transform(), 3, 2, nullptr, &levelObjects_);
  EXPECT_TRUE(dig_.CutRoundedLine({2, 6}, {18, 6}, 1.0f));
  ASSERT_EQ(Cells().size(), 9u) << "each bottom cell keeps one piece and gains a live one";
  for (double x = 4.5; x < 16; x += 0.5) ASSERT_TRUE(SoilAt(x, 7.5)) << x;
  // The upper pieces are cells like any other: a second cut takes soil out of them.
  dig_.CutRoundHoleAt({10, 7.5f, 0}, 0.4f);
  EXPECT_FALSE(SoilAt(10, 7.5));
  EXPECT_TRUE(SoilAt(4.5, 7.5));
  ExpectSoundCells();
}

TEST_F(DigTest, HoleInsideACellStaysOpenAsSetupCutsIt) {
  PathGrid(1, 1);
  dig_.CutRoundHoleAt({6, 6, 0}, 1.0f);
  EXPECT_FALSE(SoilAt(6, 6));
  EXPECT_TRUE(SoilAt(4.2, 4.2));
  EXPECT_TRUE(SoilAt(7.8, 7.8));
  // One simple outline cannot enclose a hole, so the soil around it has to be shared between at
  // least two cells.
  EXPECT_GE(Cells().size(), 2u);
  EXPECT_NEAR(
      SoilArea(),
      16.0 - Kavro::soil::PathAreaWorld(Kavro::soil::GetCutterTouchPath({6, 6}, {6, 6}, 1.0f)),
      0.01);
  ExpectSoundCells();
  // The same hole cut again removes nothing more.
  const double before = SoilArea();
  // The second cut runs along edges that the first one left, so the tolerance leaves room only for
  // rounding to path units.
  dig_.CutRoundHoleAt({6, 6, 0}, 1.0f);
  EXPECT_NEAR(SoilArea(), before, 0.005);
  dig_.CutBoxHoleAt({6, 6, 0}, {2, 1}, 30);
  dig_.CutExplosionHoleAt({6, 6, 0}, 1.5f, 0.5f);
  EXPECT_FALSE(SoilAt(6.6, 6));
  ExpectSoundCells();
}

TEST_F(DigTest, SandBurstNeedsMoreThanFiveSquareUnitsAndAHalf) {
  // 2 × 3.5 at the left edge of cell (1, 1): 7 square units go, (int)(2 × 0.7) = 1 grain.
  PathGrid(1, 1);
  // The box spans x 4 to 6 and y 4.25 to 7.75, so the cell stays in one piece, joined along its
  // right side. The next box, x 7 to 8, misses this opening and takes its full 2.5 square units.
  dig_.CutBoxHoleAt({5, 6, 0}, {2, 3.5f}, 0);
  ASSERT_EQ(bursts_.size(), 1u);
  EXPECT_EQ(bursts_[0].amount, 1);
  EXPECT_FLOAT_EQ(bursts_[0].radius, 0.0f);
  // 1 × 2.5 more: CeilToInt(0.5) × 0.7 truncates to 0, no burst.
  Poly* cell = Cells().at(0);
  const ClipperLib::Path small = Kavro::soil::GetCutterBoxPath({7.5f, 6}, {1, 2.5f}, 0);
  EXPECT_FALSE(dig_.cutHole({7.5f, 6}, *cell, small, false, 0));
  EXPECT_EQ(bursts_.size(), 1u);
}

TEST_F(DigTest, CellCutAwayEntirelyIsOnlyDeactivated) {
  PathGrid(1, 1);
  // A 5 by 5 box centred on (6, 6) reaches from 3.5 to 8.5 and so covers the whole cell, which
  // spans 4 to 8. The object stays among the soil's children and in levelObjects_, but inactive.
  dig_.CutBoxHoleAt({6, 6, 0}, {5, 5}, 0);
  EXPECT_TRUE(Cells().empty());
  ASSERT_EQ(Cells(false).size(), 1u);
  EXPECT_EQ(levelObjects_.size(), 1u);
  EXPECT_TRUE(bursts_.empty()) << "a cell that vanishes spawns nothing";
  dig_.CutBoxHoleAt({6, 6, 0}, {9, 9}, 0);
  EXPECT_EQ(Cells(false).size(), 1u);
}

// A finger that comes down on the interface (a panel, a button) is the interface's for its whole
// drag, however far it goes; the next finger that comes down on the soil digs.
TEST_F(DigTest, TouchThatBeginsOverTheInterfaceNeverDigs) {
  PathGrid(3, 2);
  uiTop_ = 1000;  // the whole screen is interface
  dig_.HandleTouch(At(0, TouchPhase::Began, {100, 80}));
  dig_.HandleTouch(At(0, TouchPhase::Moved, {109, 80}, {9, 0}));
  EXPECT_EQ(dig_.touchingFingers, 0);
  uiTop_ = 0;  // the panel closed under the finger: still the interface's drag
  dig_.HandleTouch(At(0, TouchPhase::Moved, {140, 80}, {31, 0}));
  dig_.HandleTouch(At(0, TouchPhase::Ended, {140, 80}));
  EXPECT_DOUBLE_EQ(SoilArea(), 96.0);
  dig_.HandleTouch(At(0, TouchPhase::Began, {111, 80}));
  dig_.HandleTouch(At(0, TouchPhase::Moved, {120, 80}, {9, 0}));
  EXPECT_LT(SoilArea(), 96.0);
  EXPECT_FALSE(SoilAt(11.1, 8));
}

TEST_F(DigTest, OnlyTheLastFingerLiftedMovesToTheNextSection) {
  PathGrid(3, 2);
  dig_.HandleTouch(At(0, TouchPhase::Began, {60, 60}));
  dig_.HandleTouch(At(1, TouchPhase::Began, {140, 60}));
  EXPECT_EQ(dig_.touchingFingers, 2);
  dig_.HandleTouch(At(0, TouchPhase::Ended, {60, 60}));
  EXPECT_EQ(sections_, 0);
  dig_.HandleTouch(At(1, TouchPhase::Ended, {140, 60}));
  EXPECT_EQ(sections_, 1);
  EXPECT_EQ(dig_.touchingFingers, 0);
  // Time is reported at every lift, while the next section waits for the last finger.
  EXPECT_EQ(spent_.size(), 2u);
}

TEST_F(DigTest, FingerFirstSeenOverTheInterfaceIsNotCountedOffWhenLifted) {
  // One finger digs; a second comes down on a button, slides off it and lifts. The digging
  // finger is still down, so the section must not end.
  PathGrid(3, 2);
  uiTop_ = 20;
  dig_.HandleTouch(At(0, TouchPhase::Began, {60, 60}));
  dig_.HandleTouch(At(1, TouchPhase::Began, {60, 10}));
  // The lift itself is outside the interface and 80 pixels from the start, so neither its place
  // nor its distance may make it count. Counting it off would take touchingFingers to 0 and end
  // the section under the first finger.
  dig_.HandleTouch(At(1, TouchPhase::Ended, {60, 90}, {0, 80}));
  EXPECT_EQ(dig_.touchingFingers, 1);
  EXPECT_EQ(sections_, 0);
}

TEST_F(DigTest, PauseRecordingAndPlaybackDecideWhetherTouchesDig) {
  PathGrid(3, 2);
  paused_ = true;
  dig_.HandleTouch(At(0, TouchPhase::Began, {60, 60}));
  EXPECT_DOUBLE_EQ(SoilArea(), 96.0) << "paused and neither recording nor playing";
  EXPECT_EQ(dig_.touchingFingers, 0);

  recording_ = true;
  int pauses = 0;
  // The fixture leaves this hook unset. Physics is still paused here, yet recording lets the touch
  // through, with its drag point stored in world units.
  dig_.hooks.pausePhysics = [&] { ++pauses; };
  dig_.HandleTouch(At(0, TouchPhase::Began, {60, 60}));
  EXPECT_EQ(pauses, 1);
  ASSERT_EQ(drags_.size(), 1u);
  EXPECT_EQ(drags_[0], (Vec2{6, 6}));
  EXPECT_LT(SoilArea(), 96.0) << "recording still digs";
  dig_.HandleTouch(At(0, TouchPhase::Ended, {60, 60}));

  recording_ = false;
  playing_ = true;
  const double before = SoilArea();
  // World (14, 6) is beyond the reach of the earlier cut, which ends at x = 9, so this soil is
  // still whole and a dig here would lower the area.
  dig_.HandleTouch(At(0, TouchPhase::Began, {140, 60}));
  EXPECT_EQ(traced_.size(), 1u);
  EXPECT_DOUBLE_EQ(SoilArea(), before) << "playback traces instead of digging";
}

TEST_F(DigTest, StationaryFingerAndNonFiniteInputCutNothing) {
  PathGrid(3, 2);
  engine::LogCapture log;
  const float nan = std::nanf("");
  dig_.HandleTouch(At(0, TouchPhase::Began, {nan, 60}));
  dig_.HandleTouch(At(0, TouchPhase::Moved, {60, INFINITY}, {0, nan}));
  // Pixel (60, 60) lies over solid soil, so only the stationary phase keeps this touch from
  // cutting.
  dig_.HandleTouch(At(0, TouchPhase::Stationary, {60, 60}));
  EXPECT_FALSE(dig_.CutRoundedLine({6, 6}, {nan, 6}, 3));
  dig_.CutRoundHoleAt({6, nan, 0}, 1);
  dig_.CutBoxHoleAt({6, 6, 0}, {INFINITY, 1}, 0);
  dig_.CutExplosionHoleAt({6, 6, 0}, nan, 1);
  EXPECT_DOUBLE_EQ(SoilArea(), 96.0);
  ExpectSoundCells();
}

TEST_F(DigTest, LongIdleBeforeALiftCountsAsFiveSeconds) {
  PathGrid(1, 1);
  engine::LogCapture log;
  // The time passes before the finger comes down, and the touch itself takes none, so the reported
  // time must include the idle wait. Those 16 seconds are capped to 5.
  eng().RunSeconds(16.0f);
  dig_.HandleTouch(At(0, TouchPhase::Began, {60, 60}));
  dig_.HandleTouch(At(0, TouchPhase::Ended, {60, 60}));
  ASSERT_EQ(spent_.size(), 1u);
  EXPECT_FLOAT_EQ(spent_[0], 5.0f);
  EXPECT_TRUE(log.Contains("too long idle, cap time"));
}

TEST_F(DigTest, EveryFingerCutThatTakesSoilTellsHowMuchBurstOrNot) {
  PathGrid(3, 2);
  std::vector<float> removed;
  dig_.hooks.soilRemoved = [&removed](float area) { removed.push_back(area); };
  const auto cut = [&](Vec2 from, Vec2 to) {
    removed.clear();
    const double before = SoilArea();
    dig_.CutRoundedLine(from, to, 3.0f);
    return before - SoilArea();
  };
  // A finger circle in solid soil: the area that went, told once.
  double went = cut({10, 8}, {10, 8});
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_NEAR(removed[0], went, 1e-3);
  EXPECT_NEAR(removed[0], 28.1, 0.2);
  // The same spot again takes nothing and tells nothing.
  EXPECT_NEAR(cut({10, 8}, {10, 8}), 0.0, 1e-9);
  EXPECT_TRUE(removed.empty());
  // A graze along the hole's edge takes less than a burst's worth, and is still told.
  went = cut({10, 8}, {10, 8.4f});
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_NEAR(removed[0], went, 1e-3);
  EXPECT_GT(removed[0], 0.0f);
  EXPECT_LT(removed[0], 5.0f);
  // A circle over the whole of what is left of a cell (no burst for a cell that goes entirely):
  // told all the same.
  const size_t cells = Cells().size();
  went = cut({14, 6}, {14, 6});
  ASSERT_EQ(Cells().size(), cells - 1) << "the cell went entirely";
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_NEAR(removed[0], went, 1e-3);
  EXPECT_GT(removed[0], 5.0f);
  // Blasts and bumpers cut with other shapes, and are not a finger's dig.
  dig_.CutExplosionHoleAt({6, 10, 0}, 3, 2);
  dig_.CutBoxHoleAt({14, 4, 0}, {2, 2}, 0);
  EXPECT_EQ(removed.size(), 1u);
}

TEST_F(DigTest, HeldPointerCutsARoundHoleEachFrame) {
  PathGrid(3, 2);
  engine::InputModule input(eng());
  input.PointerMove({100, 80});
  input.PointerButton(0, true);
  Step();
  dig_.ClickMouse();
  EXPECT_FALSE(SoilAt(10, 8));
  input.PointerButton(0, false);
  // World (14, 8) lies outside the first hole, which reaches x = 13, so the soil found there shows
  // that a released pointer cuts nothing.
  input.PointerMove({140, 80});
  Step();
  dig_.ClickMouse();
  EXPECT_TRUE(SoilAt(14, 8));
  EXPECT_FALSE(pressed_.back());
}

}  // namespace
