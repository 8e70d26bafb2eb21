/*
 * Builds a level record with its default soil map and answers lookups in that map whatever the
 * length of the stored list.
 */
#include "game/records/level_data.h"

#include "game/records/game_globals.h"

namespace Kavro {

LevelData::LevelData(int level_id_in, int difficulty_in) {
  Reset();
  level_id = level_id_in;
  difficulty = difficulty_in;
}

// Leaves level_id, difficulty and bannerAd as they are.
void LevelData::Reset() {
  ballItems.clear();
  obstacles.clear();
  soilItems.clear();
  soilItems.reserve(GameGlobals::soilRows * GameGlobals::soilColumns);
  for (int r = 0; r < GameGlobals::soilRows; ++r)
    for (int c = 0; c < GameGlobals::soilColumns; ++c)
      soilItems.push_back(r < GameGlobals::soilRows - 2);
}

bool LevelData::SoilAt(int row, int column) const {
  // The column needs its own check: row 0, column 5 would give index 5, which is row 1, column 0.
  if (row < 0 || row >= GameGlobals::soilRows || column < 0 || column >= GameGlobals::soilColumns)
    return false;
  const size_t index = static_cast<size_t>(row * GameGlobals::soilColumns + column);
  return index < soilItems.size() && soilItems[index];
}

}  // namespace Kavro
