// BallCommodity: one ball skin entry of the shop. So far what play needs: every active entry
// resets itself (ResetMySelf) when a play scene starts, and a switched-on entry (findStar 1)
// then stands in the HUD's skin list; each sand ball that wakes draws one entry and wears it
// (SetMyBall: mesh, scale, material, and a random turn when ifRdmQua).
//
// Scene fields: "myCount", "findStar", "ifRdmQua", "nowMesh" (a mesh name), "nowMat" (material
// names), "nowScale".
#pragma once

#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "game/hooks/level_links.h"

namespace Kavro {

class BallCommodity : public BallShopItemLink {
  KAVRO_COMPONENT(BallCommodity)
 public:
  int myCount = 0;   // the entry's item number
  int findStar = 0;  // 1: switched on
  bool ifRdmQua = false;
  std::shared_ptr<engine::Mesh> nowMesh;
  std::vector<std::shared_ptr<engine::Material>> nowMat;
  engine::Vec3 nowScale{1, 1, 1};
  int resets = 0;  // how often it was reset in this scene

  void Fields(engine::FieldIO& io) override;
  void ResetMySelf() override;
  void SetMyBall(engine::GameObject& ball) override;
};

}  // namespace Kavro
