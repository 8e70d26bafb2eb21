// FindPath: walks its object towards the object tagged "Furit" along the grid of the object
// named "A*" (PathGrid), searching the path anew every frame (A*, eight neighbours, costs 10
// straight and 14 diagonal). It only walks while the goal is between 5 and 20 units away.
// FruitFollower hands the position of `furit` to its object as the destination each frame;
// FruitPosition reports where its object is. Nothing in the game uses them yet; scenes may.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "modes/sand_ball/path_grid.h"

namespace Kavro {

class FindPath : public engine::Component {
  KAVRO_COMPONENT(FindPath)
 public:
  static constexpr float kSpeed = 10.0f;
  // The last path found, from the goal back to the node after the start.
  std::vector<Node*> way;

  engine::Ref<engine::GameObject> player, EndPoint;
  engine::Ref<PathGrid> grid;
  float distance = 0, startAndEndDistance = 0;
  int idex = 0;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void FindingPath(engine::Vec3 StarPos, engine::Vec3 EndPos);
  void Move();
  static int GetDistance(const Node& a, const Node& b);

 private:
  void GeneratePath(Node* start, Node* end);
};

class FruitFollower : public engine::Component {
  KAVRO_COMPONENT(FruitFollower)
 public:
  engine::Ref<engine::GameObject> furit;
  engine::Vec3 destination;  // where the object is told to go
  bool hasDestination = false;

  void Fields(engine::FieldIO& io) override { io("furit", furit); }
  void Update() override;
};

class FruitPosition : public engine::Component {
  KAVRO_COMPONENT(FruitPosition)
 public:
  engine::Vec3 furitPos;  // where the object was when last asked
  engine::Vec3 GetFuritPos();
};

}  // namespace Kavro
