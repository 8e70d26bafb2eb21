/*
 * Divides a rectangle into square cells, marks which are free of colliders, and answers lookups by
 * position and by neighbour. Start must run first, because it derives the cell counts that
 * CreateGrid and both lookups depend on; until then GetFromPos returns null.
 */
#include "modes/sand_ball/path_grid.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics/physics2d.h"

namespace Kavro {

void PathGrid::Fields(engine::FieldIO& io) {
  // Both ranges begin above zero because these values are used as divisors.
  io("gridSize", gridSize, engine::Range{1.0f, 1000.0f});
  io("nodeRadius", nodeRadius, engine::Range{0.001f, 100.0f})("WhatLayer", WhatLayer);
}

void PathGrid::Start() {
  soil = engine::Engine::Get().Find("Soil");
  nodeDiameter = nodeRadius * 2;
  // A width of 10 with a radius of 0.5 gives 10 cells.
  gridCntX = engine::RoundToInt(gridSize.x / nodeDiameter);
  gridCntY = engine::RoundToInt(gridSize.y / nodeDiameter);
  CreateGrid();
}

void PathGrid::OnDestroy() {
  nodes.clear();
  path.clear();
}

void PathGrid::CreateGrid() {
  // Replaces all nodes, so Node pointers taken earlier become invalid. Negative counts become 0
  // before the unsigned cast.
  nodes.assign(static_cast<size_t>(std::max(gridCntX, 0)),
               std::vector<Node>(static_cast<size_t>(std::max(gridCntY, 0))));
  const engine::Vec3 corner =
      transform().position() - engine::Vec3{gridSize.x / 2, gridSize.y / 2, 0};
  auto& physics = engine::Physics2D::Get();
  int id = 0;
  for (int x = 0; x < gridCntX; ++x) {
    for (int y = 0; y < gridCntY; ++y) {
      Node& n = nodes[static_cast<size_t>(x)][static_cast<size_t>(y)];
      n._worldPos = corner + engine::Vec3{nodeDiameter * static_cast<float>(x) + nodeRadius,
                                          nodeDiameter * static_cast<float>(y) + nodeRadius, 0};
      // Sampled once per build: a collider that moves later counts only after another CreateGrid.
      n._canWalk = physics.OverlapCircleAll(n._worldPos.xy(), nodeRadius, WhatLayer).empty();
      n._gridX = x;
      n._gridY = y;
      n.ID = id++;
    }
  }
}

Node* PathGrid::GetFromPos(engine::Vec3 pos) {
  if (gridCntX <= 0 || gridCntY <= 0 || nodes.empty()) return nullptr;
  // Clamping sends positions beyond the rectangle to an edge cell, which keeps the indices in
  // range.
  const float px = engine::Clamp01((pos.x + gridSize.x / 2) / gridSize.x);
  const float py = engine::Clamp01((pos.y + gridSize.y / 2) / gridSize.y);
  const int x = engine::RoundToInt(px * static_cast<float>(gridCntX - 1));
  const int y = engine::RoundToInt(py * static_cast<float>(gridCntY - 1));
  return &nodes[static_cast<size_t>(x)][static_cast<size_t>(y)];
}

// Blocked cells are included, so the caller must test _canWalk; a corner cell of a 10 by 10 grid
// gets 3 neighbours.
std::vector<Node*> PathGrid::GetNeibourhood(const Node& node) {
  std::vector<Node*> out;
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      if (dx == 0 && dy == 0) continue;
      const int x = node._gridX + dx, y = node._gridY + dy;
      if (x >= 0 && x < gridCntX && y >= 0 && y < gridCntY)
        out.push_back(&nodes[static_cast<size_t>(x)][static_cast<size_t>(y)]);
    }
  }
  return out;
}

}  // namespace Kavro
