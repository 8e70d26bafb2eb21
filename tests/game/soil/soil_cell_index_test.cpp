// The digger finds the cells a cutter touches through a bucket index of cell bounds. Whatever
// happened to the soil since the last cut (pieces split off, cells added, destroyed, moved away,
// deactivated, reshaped by someone else), it must name exactly the cells, in exactly the order, a
// walk over every child of the soil parent would: cuts are applied in that order, and recorded
// digs replay only if it never changes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/type_factory.h"
#include "engine/core/random.h"
#include "game/soil/cutter_shapes.h"
#include "game/soil/poly.h"
#include "game/soil/soil_digger.h"
#include "game/soil/soil_grid.h"
#include "game/soil/soil_path.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vec2;
using Kavro::Poly;
using Kavro::SoilDigger;
namespace soil = Kavro::soil;

class CellIndexTest : public testing_support::EngineTest {
 protected:
  CellIndexTest() : EngineTest("game/soil") {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    kavro_app::RegisterAllTypes(eng().types());
    shape_ = soil::CreateCellTemplate(eng());
    soil_ = eng().CreateObject("Soil");
    Wire(dig_);
  }

  void Wire(SoilDigger& dig) {
    dig.soilParent = &soil_->transform();
    dig.hooks.templateOf = [this](const std::string& n) {
      return n == "Poly" ? shape_.get() : nullptr;
    };
  }

  void Grid(int rows, int cols) {
    soil::BuildSoilGrid(eng(), *shape_, &soil_->transform(), rows, cols);
  }

  // What the digger found before it had an index: every child, in order, tested in full.
  std::vector<Poly*> Walk(const ClipperLib::Path& cutter) const {
    std::vector<Poly*> hits;
    const soil::PathBounds cb = soil::BoundsOf(cutter);
    for (const auto& child : soil_->children()) {
      if (!child->live() || !child->activeInHierarchy()) continue;
      Poly* cell = child->GetComponent<Poly>();
      if (!cell) continue;
      const soil::PathBounds& b = cell->bounds;
      if (b.maxX < cb.minX || cb.maxX < b.minX || b.maxY < cb.minY || cb.maxY < b.minY) continue;
      if (soil::OutlinesOverlap(cell->path, cutter)) hits.push_back(cell);
    }
    return hits;
  }

  // Probes of every size over the soil (and well outside it) agree with the walk.
  void ExpectSameAsWalk(const SoilDigger& dig, const std::string& when) {
    engine::Random rng(5);
    for (int i = 0; i < 60; ++i) {
      const Vec2 at{rng.Range(-10.0f, 60.0f), rng.Range(-10.0f, 100.0f)};
      const float radius = i % 10 == 0 ? rng.Range(5.0f, 40.0f) : rng.Range(0.1f, 3.0f);
      const ClipperLib::Path probe =
          soil::GetCutterTouchPath(at, at + Vec2{rng.Range(-4.0f, 4.0f), 0}, radius);
      ASSERT_EQ(dig.CellsTouching(probe), Walk(probe)) << when << ", probe " << i;
    }
  }

  std::vector<Poly*> Cells() const {
    std::vector<Poly*> out;
    for (const auto& c : soil_->children())
      if (auto* p = c->GetComponent<Poly>()) out.push_back(p);
    return out;
  }

  std::unique_ptr<engine::GameObject> shape_;
  engine::GameObject* soil_ = nullptr;
  SoilDigger dig_;
};

TEST_F(CellIndexTest, ManyCutsFindTheCellsAWalkFinds) {
  Grid(10, 20);
  engine::Random rng(11);
  for (int i = 0; i < 600; ++i) {
    const Vec2 a{rng.Range(2.0f, 46.0f), rng.Range(2.0f, 86.0f)};
    switch (rng.Range(0, 3)) {
      case 0:
        dig_.CutRoundedLine(a, a + Vec2{rng.Range(-6.0f, 6.0f), rng.Range(-6.0f, 6.0f)},
                            rng.Range(0.1f, 1.0f));
        break;
      case 1:
        dig_.CutRoundHoleAt({a, 0}, rng.Range(0.1f, 2.0f));
        break;
      default:
        dig_.CutBoxHoleAt({a, 0}, {rng.Range(0.1f, 3.0f), rng.Range(0.1f, 0.5f)},
                          rng.Range(0.0f, 360.0f));
        break;
    }
    if (i % 100 == 99) ExpectSameAsWalk(dig_, "after cut " + std::to_string(i));
  }
  EXPECT_GT(Cells().size(), 200u) << "the cuts split pieces off, which the index must take in";
}

TEST_F(CellIndexTest, ChangesMadeBetweenCutsAreSeen) {
  Grid(4, 4);
  dig_.CutRoundedLine({2, 10}, {30, 10}, 1.0f);
  ExpectSameAsWalk(dig_, "first cut");

  // Cells added after the first cut, by someone other than the digger, most of them beyond the
  // ground the index first covered.
  Grid(12, 16);
  ExpectSameAsWalk(dig_, "grid built later");

  // A cell reshaped elsewhere, grown far beyond the buckets it was listed in; one outside the
  // grid at negative coordinates; one so large it fits no bucket range.
  std::vector<Poly*> cells = Cells();
  cells[3]->UpdateMesh({{3000, 3000}, {4000, 3000}, {4000, 6000}, {3000, 6000}});
  cells[4]->UpdateMesh({{-900, -900}, {-300, -900}, {-300, -300}, {-900, -300}});
  cells[5]->UpdateMesh({{-50000, -50000}, {50000, -50000}, {50000, 50000}, {-50000, 50000}});
  ExpectSameAsWalk(dig_, "cells reshaped outside the digger");
  cells[5]->UpdateMesh({{100, 100}, {300, 100}, {300, 300}, {100, 300}});
  ExpectSameAsWalk(dig_, "the large cell shrunk again");

  // Deactivated and reactivated.
  cells[7]->gameObject().SetActive(false);
  ExpectSameAsWalk(dig_, "a cell deactivated");
  cells[7]->gameObject().SetActive(true);
  ExpectSameAsWalk(dig_, "reactivated");

  // Destroyed at once, destroyed at the end of a frame, and moved to another parent: the
  // children after them shift down a place.
  eng().DestroyImmediate(&cells[1]->gameObject());
  ExpectSameAsWalk(dig_, "a cell destroyed immediately");
  eng().Destroy(&cells[9]->gameObject());
  ExpectSameAsWalk(dig_, "a cell destroyed, the frame not yet over");
  Step();
  ExpectSameAsWalk(dig_, "after the frame");
  engine::GameObject* elsewhere = eng().CreateObject("Elsewhere");
  cells[11]->transform().SetParent(&elsewhere->transform(), false);
  ExpectSameAsWalk(dig_, "a cell moved to another parent");
  cells[11]->transform().SetParent(&soil_->transform(), false);
  ExpectSameAsWalk(dig_, "and back, now the last child");

  // A child that is not a cell, later given one.
  engine::GameObject* plain = eng().CreateObject("Plain", &soil_->transform());
  ExpectSameAsWalk(dig_, "a child without a cell");
  plain->AddComponent<Poly>()->UpdateMesh({{500, 500}, {900, 500}, {900, 900}, {500, 900}});
  ExpectSameAsWalk(dig_, "the child given a cell");

  // Cuts after all of it go on agreeing.
  dig_.CutRoundedLine({2, 20}, {30, 26}, 2.0f);
  dig_.CutRoundHoleAt({7, 7, 0}, 3.0f);
  ExpectSameAsWalk(dig_, "cuts after the changes");
}

TEST_F(CellIndexTest, TwoDiggersOverOneSoilBothStayRight) {
  SoilDigger other;
  Wire(other);
  Grid(5, 5);
  dig_.CutRoundedLine({2, 10}, {30, 10}, 1.0f);
  other.CutRoundedLine({10, 2}, {10, 30}, 1.0f);
  dig_.CutRoundHoleAt({12, 12, 0}, 2.0f);
  ExpectSameAsWalk(dig_, "first digger");
  ExpectSameAsWalk(other, "second digger");
}

TEST_F(CellIndexTest, NewSoilParentIsIndexedAfresh) {
  Grid(3, 3);
  dig_.CutRoundHoleAt({8, 8, 0}, 1.0f);
  engine::GameObject* level2 = eng().CreateObject("Soil2");
  soil::BuildSoilGrid(eng(), *shape_, &level2->transform(), 2, 2);
  dig_.soilParent = &level2->transform();
  const ClipperLib::Path everywhere = soil::GetCutterTouchPath({20, 40}, {20, 40}, 60.0f);
  EXPECT_EQ(dig_.CellsTouching(everywhere).size(), 4u);
  dig_.soilParent = &soil_->transform();
  ExpectSameAsWalk(dig_, "back on the first soil");
}

}  // namespace
