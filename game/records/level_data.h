// LevelData: the record of the level being played: its balls (each with its basket), obstacles
// and soil map. Filled in the scene editor and written into level data, so the field names are
// data.
//
// The soil map holds GameGlobals::soilRows x soilColumns flags, row-major (index = row x
// soilColumns + column), row 0 at the bottom; true is soil. A record read from a file keeps the
// list it was given; readers of the map must not assume its length.
#pragma once

#include <vector>

#include "engine/core/fields.h"
#include "game/records/ball_item.h"
#include "game/records/bool_list_codec.h"
#include "game/records/obstacle.h"
#include "game/records/obstacle_type.h"

namespace Kavro {

class LevelData {
 public:
  using ObstacleType = Kavro::ObstacleType;

  std::vector<BallItem> ballItems;
  std::vector<Obstacle> obstacles;  // empty in every record the game core creates
  std::vector<bool> soilItems;
  int level_id = 0;
  int difficulty = 0;
  bool bannerAd = false;

  LevelData() { Reset(); }
  // A new record of level `level_id_in` (the scene's build index) at `difficulty_in`.
  LevelData(int level_id_in, int difficulty_in);

  // Empty ball and obstacle lists and the default soil map: every row soil except the top two.
  void Reset();

  // The flag of soil-map square (row, column); false outside the map or the stored list.
  bool SoilAt(int row, int column) const;

  void Fields(engine::FieldIO& io) {
    io("ballItems", ballItems)("obstacles", obstacles)("soilItems", soilItems);
    io("level_id", level_id, engine::Range{0, 100000})("difficulty", difficulty,
                                                       engine::Range{0, 100});
    io("bannerAd", bannerAd);
  }

  bool operator==(const LevelData&) const = default;
};

}  // namespace Kavro
