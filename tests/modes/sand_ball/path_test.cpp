// The grid path-finder on a small grid with a wall.
#include <gtest/gtest.h>

#include "engine/physics/box_collider2d.h"
#include "modes/sand_ball/find_path.h"
#include "modes/sand_ball/path_grid.h"
#include "tests/modes/sand_ball/run_fixture.h"

namespace run_test {
namespace {

using Kavro::FindPath;
using Kavro::Node;
using Kavro::PathGrid;

class PathTest : public RunTest {
 protected:
  // A 6 x 6 grid of unit nodes centred on the origin, with a wall on layer 12 across x = 0.5
  // from y = -3 to y = 1.
  PathGrid* MakeGrid(bool wall) {
    if (wall) {
      auto* w = eng().CreateObject("Wall");
      w->SetLayer(12);
      w->transform().SetPosition({0.5f, -1, 0});
      w->AddComponent<engine::BoxCollider2D>()->SetSize({0.8f, 4});
    }
    auto* holder = eng().CreateObject("A*");
    holder->SetActive(false);
    auto* grid = holder->AddComponent<PathGrid>();
    grid->gridSize = {6, 6};
    grid->nodeRadius = 0.5f;
    grid->WhatLayer = 1 << 12;
    holder->SetActive(true);
    Step();
    return grid;
  }
};

TEST_F(PathTest, GridCellsAndNeighbours) {
  PathGrid* grid = MakeGrid(false);
  ASSERT_EQ(grid->gridCntX, 6);
  ASSERT_EQ(grid->gridCntY, 6);
  const Node& corner = grid->nodes[0][0];
  EXPECT_FLOAT_EQ(corner._worldPos.x, -2.5f);
  EXPECT_FLOAT_EQ(corner._worldPos.y, -2.5f);
  EXPECT_EQ(grid->GetNeibourhood(corner).size(), 3u);
  // A node in column 0 is a neighbour of the nodes beside it.
  const auto around = grid->GetNeibourhood(grid->nodes[1][3]);
  ASSERT_EQ(around.size(), 8u);
  EXPECT_EQ(around[0], &grid->nodes[0][2]);  // x offset -1 first, then by y
  EXPECT_EQ(around[1], &grid->nodes[0][3]);
  EXPECT_EQ(around[2], &grid->nodes[0][4]);
  EXPECT_EQ(grid->GetFromPos({-100, 100, 0}), &grid->nodes[0][5]);
  EXPECT_EQ(grid->GetFromPos({0, 0, 0}), &grid->nodes[2][2]) << "0.5 x 5 = 2.5 rounds to even";
  EXPECT_EQ(FindPath::GetDistance(grid->nodes[0][0], grid->nodes[3][1]), 14 + 20);
}

TEST_F(PathTest, PathGoesRoundTheWallTargetFirst) {
  PathGrid* grid = MakeGrid(true);
  EXPECT_FALSE(grid->nodes[3][0]._canWalk);
  EXPECT_FALSE(grid->nodes[3][3]._canWalk);
  EXPECT_TRUE(grid->nodes[3][5]._canWalk);
  auto* walker = eng().CreateObject("Walker");
  auto* finder = walker->AddComponent<FindPath>();
  finder->grid = grid;
  finder->FindingPath({-2.5f, -2.5f, 0}, {2.5f, -2.5f, 0});
  ASSERT_FALSE(finder->way.empty());
  EXPECT_EQ(finder->way.front(), &grid->nodes[5][0]);
  for (Node* n : finder->way) EXPECT_TRUE(n->_canWalk);
  bool over = false;
  for (Node* n : finder->way) over = over || n->_gridY >= 4;
  EXPECT_TRUE(over) << "the way climbs over the wall";
  // Each step of the way is to a neighbour.
  for (size_t k = 1; k < finder->way.size(); ++k) {
    EXPECT_LE(std::abs(finder->way[k]->_gridX - finder->way[k - 1]->_gridX), 1);
    EXPECT_LE(std::abs(finder->way[k]->_gridY - finder->way[k - 1]->_gridY), 1);
  }
}

}  // namespace
}  // namespace run_test
