// PathGrid and Node: a walkable grid over the level for the small path-finder (FindPath). Nodes are
// squares of side 2 x nodeRadius covering gridSize around the grid object ("A*"); a node is
// blocked when a collider of the layers in WhatLayer overlaps the circle of nodeRadius at its
// centre. Nothing in the game uses it yet; scenes may.
//
// Scene fields: "gridSize", "nodeRadius", "WhatLayer" (a layer mask).
#pragma once

#include <vector>

#include "engine/core/game_object.h"

namespace Kavro {

struct Node {
  bool _canWalk = true;
  engine::Vec3 _worldPos;
  int _gridX = 0, _gridY = 0;
  int ID = 0;
  int gCost = 0, hCost = 0;
  Node* parent = nullptr;
  int fCost() const { return gCost + hCost; }
};

class PathGrid : public engine::Component {
  KAVRO_COMPONENT(PathGrid)
 public:
  // The nodes by x, then y; made when the grid starts.
  std::vector<std::vector<Node>> nodes;

  engine::Vec2 gridSize{10, 10};
  float nodeRadius = 0.5f;
  float nodeDiameter = 1;
  int WhatLayer = 0;
  int gridCntX = 0, gridCntY = 0;
  std::vector<Node*> path;
  engine::Ref<engine::GameObject> soil;

  void Fields(engine::FieldIO& io) override;
  void Start() override;
  void OnDestroy() override;

  void CreateGrid();
  // The node nearest `pos` (world position measured from the origin, clamped into the grid).
  Node* GetFromPos(engine::Vec3 pos);
  // The up to eight nodes around `node`, by x offset -1, 0, 1 and within each by y offset.
  std::vector<Node*> GetNeibourhood(const Node& node);
};

}  // namespace Kavro
