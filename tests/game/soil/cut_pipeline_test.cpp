#include "game/soil/cut_pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "game/soil/cutter_shapes.h"
#include "game/soil/poly_geometry.h"
#include "game/soil/soil_path.h"

namespace {

using ClipperLib::Path;
using ClipperLib::Paths;
using engine::Vec2;
using namespace Kavro::soil;

// Clipper rounds every new crossing point to whole path units, so a cut may leave a few square
// path units more or less than the exact difference; 0.005 square world units is 50 of them.
constexpr double kRounding = 0.005;

Path Cell(int x, int y) {
  return GridCellPath(x, y, 5, 10, 2);
}

// Whether the world point lies inside the outline (crossing count; points on an edge may go
// either way, so tests probe well inside or well outside).
bool Inside(const Path& p, double x, double y) {
  return ClipperLib::PointInPolygon(ClipperLib::IntPoint{static_cast<ClipperLib::cInt>(x * 100),
                                                         static_cast<ClipperLib::cInt>(y * 100)},
                                    p) != 0;
}

bool InsideAny(const Paths& ps, double x, double y) {
  for (const auto& p : ps)
    if (Inside(p, x, y)) return true;
  return false;
}

double TotalArea(const Paths& ps) {
  double a = 0;
  for (const auto& p : ps) a += PathAreaWorld(p);
  return a;
}

void ExpectCellOutlines(const CutOutcome& out) {
  for (const auto& p : out.pieces) {
    EXPECT_GT(PathArea(p), 0.0) << "each piece is counter-clockwise with area";
    EXPECT_TRUE(IsStrictlySimple(p)) << "each piece is one simple outline";
  }
}

TEST(CutHole, CutterThatMissesLeavesTheCellWhole) {
  const CutOutcome out = CutHole(Cell(1, 1), GetCutterTouchPath({20, 20}, {20, 20}, 3));
  ASSERT_EQ(out.pieces.size(), 1u);
  EXPECT_DOUBLE_EQ(PathAreaWorld(out.pieces[0]), 16.0);
  EXPECT_DOUBLE_EQ(out.removedArea, 0.0);
}

TEST(CutHole, CutterCoveringTheCellEmptiesIt) {
  const CutOutcome out = CutHole(Cell(1, 1), GetCutterBoxPath({6, 6}, {10, 10}, 0));
  EXPECT_TRUE(out.emptied());
  EXPECT_DOUBLE_EQ(out.removedArea, 16.0);
}

TEST(CutHole, BoxAcrossTheMiddleSplitsTheCellInTwo) {
  // A 1-unit band through x 5.5..6.5 over the whole height leaves two 1.5 × 4 pieces.
  const CutOutcome out = CutHole(Cell(1, 1), GetCutterBoxPath({6, 6}, {1, 10}, 0));
  ASSERT_EQ(out.pieces.size(), 2u);
  ExpectCellOutlines(out);
  EXPECT_DOUBLE_EQ(TotalArea(out.pieces), 12.0);
  EXPECT_DOUBLE_EQ(out.removedArea, 4.0);
  EXPECT_TRUE(InsideAny(out.pieces, 4.5, 6));
  EXPECT_TRUE(InsideAny(out.pieces, 7.5, 6));
}

// A cutter strictly inside a cell would come back from Clipper as the outline plus a hole. The
// hole has to stay open and every piece has to stay one simple outline.
TEST(CutHole, HoleInsideACellStaysOpen) {
  struct Case {
    const char* name;
    Path cutter;
    Vec2 centre;
  };
  const Case cases[] = {
      {"round hole of radius 1", GetCutterTouchPath({6, 6}, {6, 6}, 1.0f), {6, 6}},
      {"box", GetCutterBoxPath({5.5f, 6.5f}, {1.5f, 1}, 30), {5.5f, 6.5f}},
      {"star", GetCutterExplosionPath({6, 6}, 1.5f, 0.7f), {6, 6}},
      {"two-unit capsule", GetCutterTouchPath({7, 6}, {5, 6}, 0.5f), {6, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double cutterArea = PathAreaWorld(c.cutter);
    const CutOutcome out = CutHole(Cell(1, 1), c.cutter);
    ASSERT_GE(out.pieces.size(), 2u) << "the piece around the hole is split";
    ExpectCellOutlines(out);
    EXPECT_FALSE(InsideAny(out.pieces, c.centre.x, c.centre.y)) << "no soil refills the hole";
    EXPECT_TRUE(InsideAny(out.pieces, 4.2, 4.2));
    EXPECT_TRUE(InsideAny(out.pieces, 7.8, 7.8));
    EXPECT_NEAR(TotalArea(out.pieces), 16.0 - cutterArea, kRounding);
    EXPECT_NEAR(out.removedArea, cutterArea, kRounding);
  }
}

TEST(CutHole, SelfOverlappingCutterLeavesAnIslandInsideItsHole) {
  // One path round a square and back round a smaller one inside it: under even-odd fill the
  // inner square is not cut, so the cell keeps an island inside a square ring of open tunnel.
  const Path ring{{500, 500}, {700, 500}, {700, 700}, {500, 700}, {500, 500},
                  {550, 550}, {550, 650}, {650, 650}, {650, 550}, {550, 550}};
  const CutOutcome out = CutHole(Cell(1, 1), ring);
  ASSERT_GE(out.pieces.size(), 3u);
  ExpectCellOutlines(out);
  EXPECT_TRUE(InsideAny(out.pieces, 6, 6)) << "the island stays";
  EXPECT_FALSE(InsideAny(out.pieces, 5.25, 6)) << "the tunnel round it stays open";
  EXPECT_FALSE(InsideAny(out.pieces, 6, 6.75));
  EXPECT_TRUE(InsideAny(out.pieces, 4.2, 7.8));
  EXPECT_NEAR(TotalArea(out.pieces), 16.0 - 4.0 + 1.0, 1e-9);
}

TEST(OpenHoles, WithoutHolesTheOutlineIsKept) {
  EXPECT_EQ(OpenHoles(Cell(1, 1), {}), Paths{Cell(1, 1)});
}

TEST(SandBurstAmount, FollowsTheRoundedFifthTimesSevenTenths) {
  struct Case {
    double removed;
    int amount;
  };
  for (const Case c : {Case{7.0, 1}, Case{2.5, 0}, Case{0.0, 0}, Case{-3.0, 0}, Case{10.0, 1},
                       Case{15.0, 2}, Case{16.0, 2}, Case{28.3, 4}, Case{1e300, 140000}}) {
    SCOPED_TRACE(c.removed);
    EXPECT_EQ(SandBurstAmount(c.removed), c.amount);
  }
  EXPECT_EQ(SandBurstAmount(std::nan("")), 0);
}

// Random digging on a 3 × 2 grid: every piece stays a simple counter-clockwise outline, the soil
// only ever shrinks, and no soil is left where a cutter went.
TEST(CutHole, RandomDiggingKeepsEveryCellSimpleAndNeverAddsSoil) {
  engine::Random rng(20240611);
  Paths cells;
  for (int px = 1; px <= 3; ++px)
    for (int py = 1; py <= 2; ++py) cells.push_back(Cell(px, py));
  double soil = TotalArea(cells);
  for (int cut = 0; cut < 400; ++cut) {
    const Vec2 a{rng.Range(2.0f, 18.0f), rng.Range(2.0f, 14.0f)};
    const Vec2 b = a + Vec2{rng.Range(-3.0f, 3.0f), rng.Range(-3.0f, 3.0f)};
    Path cutter;
    Vec2 probe = a;
    switch (rng.Range(0, 4)) {
      case 0:
        cutter = GetCutterTouchPath(b, a, rng.Range(0.0f, 3.0f));
        break;
      case 1:
        cutter = GetCutterBoxPath(a, {rng.Range(0.0f, 4.0f), rng.Range(0.0f, 4.0f)},
                                  rng.Range(0.0f, 360.0f));
        break;
      case 2:
        cutter = GetCutterExplosionPath(a, rng.Range(0.0f, 3.0f), rng.Range(0.0f, 1.5f));
        break;
      default:
        cutter = GetCutterTouchPath(a, a, rng.Range(0.0f, 1.5f));
        break;
    }
    Paths next;
    for (const auto& cell : cells) {
      const CutOutcome out = CutHole(cell, cutter);
      ExpectCellOutlines(out);
      EXPECT_GE(out.removedArea, -kRounding);
      next.insert(next.end(), out.pieces.begin(), out.pieces.end());
    }
    cells.swap(next);
    const double now = TotalArea(cells);
    ASSERT_LE(now, soil + kRounding) << "cut " << cut;
    soil = now;
    // Well inside a cutter of any real size there is no soil.
    if (ClipperLib::PointInPolygon({static_cast<ClipperLib::cInt>(probe.x * 100),
                                    static_cast<ClipperLib::cInt>(probe.y * 100)},
                                   cutter) == 1 &&
        PathAreaWorld(cutter) > 0.5) {
      bool deep = true;
      for (const auto& q : cutter)
        if (std::hypot(q.X - probe.x * 100, q.Y - probe.y * 100) < 20) deep = false;
      if (deep) {
        EXPECT_FALSE(InsideAny(cells, probe.x, probe.y)) << "cut " << cut;
      }
    }
    if (HasFailure()) return;
  }
  EXPECT_LT(soil, 96.0);
}

// Each piece started from its lowest, then leftmost point, the pieces in order: the same soil
// whatever point Clipper starts an outline from.
Paths Canonical(Paths pieces) {
  for (auto& p : pieces) {
    const auto low = std::min_element(p.begin(), p.end(), [](const auto& a, const auto& b) {
      return a.Y != b.Y ? a.Y < b.Y : a.X < b.X;
    });
    std::rotate(p.begin(), low, p.end());
  }
  std::sort(pieces.begin(), pieces.end(), [](const Path& a, const Path& b) {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](const auto& u, const auto& v) { return u.X != v.X ? u.X < v.X : u.Y < v.Y; });
  });
  return pieces;
}

// The part of a convex cutter near a cell cuts exactly what the whole cutter cuts, point for
// point, on cells that earlier cuts have already worked: capsules of every finger size and
// length, round holes, and drags that cover cells whole.
TEST(ConvexCutterNear, CutsEveryCellExactlyAsTheWholeCutter) {
  engine::Random rng(77);
  Paths cells;
  for (int px = 1; px <= 6; ++px)
    for (int py = 1; py <= 5; ++py) cells.push_back(Cell(px, py));
  size_t shed = 0, edges = 0, compared = 0;
  for (int cut = 0; cut < 1500; ++cut) {
    const Vec2 a{rng.Range(2.0f, 30.0f), rng.Range(2.0f, 26.0f)};
    const float reach = rng.Range(0, 3) == 0 ? 20.0f : 4.0f;
    const Vec2 b = a + Vec2{rng.Range(-reach, reach), rng.Range(-reach, reach)};
    const Path cutter = rng.Range(0, 4) == 0 ? GetCutterTouchPath(a, a, rng.Range(0.1f, 1.5f))
                                             : GetCutterTouchPath(b, a, rng.Range(0.1f, 1.0f));
    Paths next;
    for (const auto& cell : cells) {
      if (!OutlinesOverlap(cell, cutter)) {
        next.push_back(cell);
        continue;
      }
      const Path near = ConvexCutterNear(cutter, BoundsOf(cell));
      shed += cutter.size() - near.size();
      edges += cutter.size();
      const CutOutcome whole = CutHole(cell, cutter);
      const CutOutcome part = CutHole(cell, near);
      ASSERT_EQ(Canonical(part.pieces), Canonical(whole.pieces))
          << "cut " << cut << ": " << near.size() << " of " << cutter.size() << " points";
      EXPECT_NEAR(part.removedArea, whole.removedArea, 1e-9);
      ++compared;
      next.insert(next.end(), whole.pieces.begin(), whole.pieces.end());
    }
    cells.swap(next);
  }
  // The cells took many cuts, and a good part of the cutters' points never reached the cells
  // they cut.
  EXPECT_GT(compared, 800u);
  EXPECT_GT(static_cast<double>(shed), 0.3 * static_cast<double>(edges));
}

TEST(ConvexCutterNear, KeepsWhatItCannotShedSafely) {
  const Path cell = Cell(2, 2);  // 4 x 4 world units from (8, 8)
  const PathBounds box = BoundsOf(cell);
  struct Case {
    const char* name;
    Path cutter;
    size_t points;  // 0: the whole cutter back
  };
  const Case cases[] = {
      // A box has no points to spare.
      {"box", GetCutterBoxPath({10, 10}, {1, 1}, 30), 0},
      // A small hole inside the cell reaches it with every edge.
      {"hole inside", GetCutterTouchPath({10, 10}, {10, 10}, 0.5f), 0},
      // A drag far from the cell keeps the whole cutter: it misses.
      {"far drag", GetCutterTouchPath({30, 30}, {20, 30}, 3.0f), 0},
      // A wide drag that covers the cell whole hands it only the box around it.
      {"covering drag", GetCutterTouchPath({30, 10}, {-20, 10}, 3.0f), 4},
      // A drag whose upper side crosses the cell: the points at the cell's heights and a way
      // round below it.
      {"drag across the lower half", GetCutterTouchPath({40, 8.5f}, {-30, 8.5f}, 3.0f), 20},
      // A drag down through the cell: its two sides, with no point at the cell's heights.
      {"drag down through", GetCutterTouchPath({10, -30}, {10, 40}, 1.0f), 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Path near = ConvexCutterNear(c.cutter, box);
    if (c.points == 0) {
      EXPECT_EQ(near, c.cutter);
    } else {
      EXPECT_EQ(near.size(), c.points);
      EXPECT_EQ(Canonical(CutHole(cell, near).pieces), Canonical(CutHole(cell, c.cutter).pieces));
    }
  }
}

}  // namespace
