/*
 * Checks the path from a grid cell's outline to the geometry built from it. GridCellPath gives
 * outlines in whole path units, 100 to a world unit, and BuildPolyGeometry turns one into a front
 * face, bevel walls, a signed area, a texture size and collider outlines in world units.
 * BuildColliderPath is also tested alone, since its result has to meet Box2D's minimum point
 * spacing. Outlines that are clockwise, flat or too short are covered as well.
 */
#include "game/soil/poly_geometry.h"

#include <box2d/b2_common.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "game/soil/soil_path.h"

namespace {

using ClipperLib::Path;
using engine::Vec2;
using engine::Vec3;
using Kavro::MeshData;
using Kavro::PolyGeometry;
using namespace Kavro::soil;

// The default settings: 5 columns, 10 rows, 2 cells per map square.
Path DefaultCell(int x, int y) {
  return GridCellPath(x, y, 5, 10, 2);
}

TEST(GridCellPath, CellOneOneIsTheFourUnitSquareFromFourFour) {
  EXPECT_EQ(DefaultCell(1, 1), (Path{{400, 400}, {800, 400}, {800, 800}, {400, 800}}));
}

TEST(GridCellPath, ThreeByTwoGridTilesXFourToSixteenAndYFourToTwelve) {
  // cellsAlongX 3 cells along x and cellsAlongY 2 along y, numbered from 1 as level setup does.
  double total = 0;
  // Starts inside out, with minimums above and maximums below any cell here, so the first cell's
  // bounds replace all four values.
  PathBounds all{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
  int cells = 0;
  for (int px = 1; px <= 3; ++px) {
    for (int py = 1; py <= 2; ++py) {
      const Path p = DefaultCell(px, py);
      const PathBounds b = BoundsOf(p);
      EXPECT_EQ(b.maxX - b.minX, 400);
      EXPECT_EQ(b.maxY - b.minY, 400);
      all = {std::min(all.minX, b.minX), std::min(all.minY, b.minY), std::max(all.maxX, b.maxX),
             std::max(all.maxY, b.maxY)};
      total += PathAreaWorld(p);
      ++cells;
    }
  }
  EXPECT_EQ(cells, 6);
  EXPECT_EQ(all.minX, 400);
  EXPECT_EQ(all.maxX, 1600);
  EXPECT_EQ(all.minY, 400);
  EXPECT_EQ(all.maxY, 1200);
  // The joint box is 12 by 8 units, 96 in area, which equals six cells of 16. An overlap would
  // leave part of the box uncovered or make the sum too large.
  EXPECT_DOUBLE_EQ(total, 6 * 16.0) << "cells tile without overlap";
}

TEST(GridCellPath, NoCellsForAGridWithoutColumns) {
  engine::LogCapture log;
  EXPECT_TRUE(GridCellPath(1, 1, 0, 10, 2).empty());
  EXPECT_TRUE(log.Contains("has no cells"));
}

TEST(PolyGeometry, FirstCellHasAreaSixteenAndItsTextureOverEightPointSix) {
  // A size of 0 asks for a new one: the box from the origin to the cell's far corner is 8 units
  // wide, and 8 × 1.075 = 8.6. Texture coordinates are shifted by half of that, so 4 maps to (4 +
  // 4.3) / 8.6, about 0.965.
  const PolyGeometry g = BuildPolyGeometry(DefaultCell(1, 1), 0.0f);
  EXPECT_FLOAT_EQ(g.area, 16.0f);
  EXPECT_FLOAT_EQ(g.size, 8.6f);
  ASSERT_EQ(g.front.vertices.size(), 4u);
  EXPECT_EQ(g.front.vertices[0], (Vec3{4, 4, 0}));
  EXPECT_NEAR(g.front.uvs[0].x, 0.965f, 0.0005f);
  EXPECT_NEAR(g.front.uvs[0].y, 0.965f, 0.0005f);
  EXPECT_FLOAT_EQ(g.front.uvs[0].x, (4.0f + 4.3f) / 8.6f);
  EXPECT_EQ(g.front.triangles.size(), 6u);
  for (const Vec3& n : g.front.normals) EXPECT_EQ(n, (Vec3{0, 0, -1}));
}

TEST(PolyGeometry, TextureSizeIsKeptOnceSetAndComputedForANewCell) {
  // A piece split off far from the origin spans a larger box with the origin than the cell it
  // came from, so its own texture square is larger.
  const Path piece{{1200, 400}, {1600, 400}, {1600, 800}, {1200, 800}};
  EXPECT_FLOAT_EQ(BuildPolyGeometry(piece, 0.0f).size, 1.075f * 16.0f);
  EXPECT_FLOAT_EQ(BuildPolyGeometry(piece, 8.6f).size, 8.6f);
  // NaN counts as not set, like 0, and the size is computed afresh.
  EXPECT_FLOAT_EQ(BuildPolyGeometry(piece, std::nanf("")).size, 1.075f * 16.0f);
}

TEST(PolyGeometry, BevelWallsEveryEdgeToDepthSevenLitFromAbove) {
  const PolyGeometry g = BuildPolyGeometry(DefaultCell(1, 1), 0.0f);
  const MeshData& b = g.bevel;
  // Four outline points at depth 0 come first, then the same four at depth 7, so point i has its
  // back twin at i + 4. Four edges of two triangles each make 24 indices.
  ASSERT_EQ(b.vertices.size(), 8u);
  ASSERT_EQ(b.triangles.size(), 24u);
  EXPECT_EQ(b.vertices[1], (Vec3{8, 4, 0}));
  EXPECT_EQ(b.vertices[5], (Vec3{8, 4, 7}));
  // Last edge wraps to the first point: (3, 0, 7) and (0, 4, 7).
  EXPECT_EQ((std::vector<int>(b.triangles.end() - 6, b.triangles.end())),
            (std::vector<int>{3, 0, 7, 0, 4, 7}));
  for (size_t i = 0; i < b.vertices.size(); ++i) {
    const Vec3 toLight = (kBevelLightPoint - b.vertices[i]).normalized();
    EXPECT_NEAR(b.normals[i].length(), 1.0f, 1e-5f);
    // Both vectors have length 1, so a dot product of 1 means they point the same way.
    EXPECT_NEAR(Vec3::Dot(b.normals[i], toLight), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(b.uvs[i].y, b.vertices[i].z);
  }
  // The vertex (4, 4, 0) leans toward (16, 66): u = |66| / l × 4 + |16| / l × 4.
  const double l = std::hypot(16.0, 66.0);
  // With l about 67.91 this comes to 82 / 67.91 × 4, roughly 4.83.
  EXPECT_NEAR(b.uvs[0].x, (66.0 / l) * 4 + (16.0 / l) * 4, 1e-4);
}

TEST(PolyGeometry, ClockwiseOutlineHasNegativeAreaAndCounterClockwiseCollider) {
  const Path cw{{400, 800}, {800, 800}, {800, 400}, {400, 400}};
  const PolyGeometry g = BuildPolyGeometry(cw, 0.0f);
  EXPECT_FLOAT_EQ(g.area, -16.0f);
  EXPECT_EQ(g.front.triangles.size(), 6u);
  ASSERT_EQ(g.colliderPaths.size(), 1u);
  double a = 0;
  const auto& c = g.colliderPaths[0];
  // Sums the cross products over all edges, starting with the closing one from last point to
  // first. The sum is twice the signed area, so a positive result means counter-clockwise.
  for (size_t p = c.size() - 1, q = 0; q < c.size(); p = q++)
    a += c[p].x * c[q].y - c[q].x * c[p].y;
  EXPECT_GT(a, 0.0);
}

TEST(PolyGeometry, OutlinesWithoutAreaGiveAnEmptyCellAndAWarning) {
  engine::LogCapture log;
  // Points on one line, points that coincide, and too few points: each has to give one warning.
  // The count is taken before the empty outline below is tried.
  for (const Path& p : {Path{{0, 0}, {100, 100}, {200, 200}, {300, 300}},
                        Path{{5, 5}, {5, 5}, {5, 5}}, Path{{0, 0}, {100, 0}}}) {
    const PolyGeometry g = BuildPolyGeometry(p, 0.0f);
    EXPECT_TRUE(g.empty());
    EXPECT_TRUE(g.front.empty());
    EXPECT_TRUE(g.colliderPaths.empty());
  }
  EXPECT_EQ(log.Count("has no area"), 3);
  EXPECT_TRUE(BuildPolyGeometry({}, 0.0f).empty());
}

TEST(ColliderPath, WeldsPointsCloserThanTheSlopAndDropsSlivers) {
  // The square with a near-duplicate corner and a needle spike off its top edge.
  const std::vector<Vec2> pts{{4, 4},      {8, 4},  {8, 8},      {8.001f, 8.001f},
                              {6.001f, 8}, {6, 12}, {5.999f, 8}, {4, 8}};
  const std::vector<Vec2> c = BuildColliderPath(pts);
  ASSERT_GE(c.size(), 3u);
  for (size_t i = 0; i < c.size(); ++i) {
    // The modulo pairs the last point with the first, so the closing edge must also be longer than
    // the slop.
    const Vec2 a = c[i], b = c[(i + 1) % c.size()];
    EXPECT_GT((a - b).length(), b2_linearSlop);
    EXPECT_LT(a.y, 8.5f) << "the spike is gone";
  }
  // These three points lie within about 0.0022 of each other, so welding leaves too few for a
  // polygon and the result is empty.
  EXPECT_TRUE(BuildColliderPath({{0, 0}, {0.001f, 0}, {0.002f, 0.001f}}).empty());
}

}  // namespace
