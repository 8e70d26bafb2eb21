// BasketLevelBuilder: places the pieces of a basket level from its LevelData record, after the
// director made the soil from the record's soil map:
//   balls      template "basket/PuzzleBall" at each item's start, under the balls parent, with a
//              round hole cut where it starts
//   baskets    template "basket/Basket" at each item's basket position, with its pit cut
//   obstacles  template "basket/<ObstacleType>" at the record's position and rotation, sized by
//              its length, height, radius and ball radius (see Size), its hinge at its offset;
//              a cut hole digs its round hole
// Every template is instantiated inactive, set up, then switched on, so bodies, colliders and
// joints are made once at their final size. A piece that cannot be made stops the placing with
// an error naming the level, the record and the field ("level 7: obstacles[2].type: no template
// basket/Turbine").
#pragma once

#include <string>

#include "engine/core/math.h"
#include "game/mode/mode_rules.h"
#include "game/records/level_data.h"

namespace Kavro {

class BasketLevelBuilder {
 public:
  static constexpr const char* kBallTemplate = "basket/PuzzleBall";
  static constexpr const char* kBasketTemplate = "basket/Basket";
  static constexpr float kStartHole = 1.6f;
  // The pit a basket stands in: its size and its centre above the basket position.
  inline static const engine::Vec2 kBasketPit{5.2f, 4.4f};
  static constexpr float kBasketPitLift = 1.4f;

  // The template of an obstacle type: "basket/Wall", ...
  static std::string TemplateFor(ObstacleType type);
  // The local scale a type's template takes for `o`.
  static engine::Vec3 Size(const Obstacle& o);

  static bool Place(const LevelData& level, LevelPieces& pieces, std::string& error);
};

}  // namespace Kavro
