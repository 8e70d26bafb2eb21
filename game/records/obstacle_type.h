// ObstacleType: the kind of an obstacle of a level. The enumerator's name is also the name of the
// obstacle's template in the template cache (PrefabManager), so names and values are data: they
// are stored in scene files and never change. LevelData::ObstacleType names the same type.
#pragma once

#include <array>
#include <string_view>

namespace Kavro {

enum class ObstacleType : int {
  Wall = 0,
  Box = 1,
  IronBall = 2,
  Board = 3,
  Trapdoor = 4,
  Peg = 5,
  CutHole = 6,
  Bomb = 7,
  Star = 8,
  HeavyButton = 9,
  Logo_kav = 10,
  Logo_ro = 11,
  SeeSaw = 12,
  Turbine = 13,
  Bumper = 14,
  Cross = 15,
  StoneBox = 16,
  ArcWall = 17,
};
inline constexpr int kObstacleTypeCount = 18;

// The enumerator's name, which is also the template name ("IronBall"); "" for a number outside
// the enumeration, which has no template.
constexpr std::string_view ObstacleTypeName(ObstacleType t) {
  constexpr std::array<std::string_view, kObstacleTypeCount> kNames = {
      "Wall",    "Box",     "IronBall", "Board",       "Trapdoor", "Peg",
      "CutHole", "Bomb",    "Star",     "HeavyButton", "Logo_kav", "Logo_ro",
      "SeeSaw",  "Turbine", "Bumper",   "Cross",       "StoneBox", "ArcWall"};
  const int i = static_cast<int>(t);
  return i >= 0 && i < kObstacleTypeCount ? kNames[static_cast<size_t>(i)] : std::string_view{};
}

}  // namespace Kavro
