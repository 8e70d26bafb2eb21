// ArcWallScript: a wall bent along an arc, beside the ObstacleScript of an ArcWall obstacle. It
// builds its pieces when placed (Build): short static boxes along an arc of the record's radius
// around the obstacle's position, as long as the record's length (world units along the arc),
// centred on the obstacle's up direction, each tagged "arc" so balls lose speed along it as on
// soil. Level clean-up lets it release them.
//
// Scene fields: "segment" (the template of one piece), "thickness".
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "game/level/level_links.h"

namespace Kavro {

class ArcWallScript : public ArcWallLink {
  KAVRO_COMPONENT(ArcWallScript)
 public:
  static constexpr float kPieceLength = 1.0f;
  engine::Ref<engine::GameObject> segment;
  float thickness = 0.8f;

  void Fields(engine::FieldIO& io) override;
  // Pieces for an arc of `radius` and `length`.
  void Build(float radius, float length);
  void CleanUp() override;
  size_t pieces() const { return pieces_.size(); }

 private:
  std::vector<engine::Ref<engine::GameObject>> pieces_;
};

}  // namespace Kavro
