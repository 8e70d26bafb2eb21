// LevelPlan: the soil, pieces and reference dig of one level as the level check needs them, read
// from the scene and reference dig files without starting the game. Positions of nested objects
// add up their parents' positions; rotation and scale of parents are not applied, so extents
// carry a margin.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "game/solution/solution.h"

namespace kavro_tools {

// Soil cells are 4 world units square; cell (1, 1) starts at (4, 4) in the soil parent's space.
inline constexpr float kCell = 4.0f;
// The cutter's radius: half the width of a dug tunnel.
inline constexpr float kCutterRadius = 3.0f;

// A piece the level brings, with the chamber round it: a route that keeps out of `radius` of
// `centre` skips the piece.
struct PieceZone {
  std::string kind;  // "bomb", "gate", "portal", "bag", "crowd"
  std::string name;  // the scene object's name, e.g. "Gate1" or "Group2"
  engine::Vec2 centre;
  float radius = 0;
};

struct LevelPlan {
  int level = 0;
  std::string scene;
  float soil_left = 0, soil_right = 0, soil_bottom = 0, soil_top = 0;
  Kavro::Solution reference;
  // x ranges of everything a dig can free balls from or lead them to: clearings, balls, pieces
  // (a bomb with the reach of its blast). A straight dig whose tunnel meets none of them frees
  // nothing, so the vertical-dig check does not play it.
  std::vector<std::pair<float, float>> features;
  // x ranges of the places balls can be before any dig: the balls themselves and every clearing
  // that overlaps one of them or another such clearing. Nothing moves a ball until a tunnel
  // opens one of these places, so a dig (or pair of digs) whose tunnels meet none of them is
  // not played either.
  std::vector<std::pair<float, float>> ball_places;
  float truck_x = 0;
  // Where the sand balls start (the starting group's place) and the floor of their pocket.
  engine::Vec2 pocket;
  // The pieces the level brings, each with its chamber (the clearing it sits in).
  std::vector<PieceZone> zones;
  // Some clearing or bomb blast reaches the soil's bottom or sides, so balls may leave the soil
  // other than down a dug tunnel.
  bool open_edge = false;
  bool has_bomb = false;
  std::string problem;  // why the level cannot be planned; empty when it can
  // A menu scene in the build list (the home screen), not a level: named for no level and
  // holding no level director, as the game tells them apart. Nothing is checked on it.
  bool menu = false;
};

// Reads level `level` (its build index) under `assets`.
LevelPlan PlanLevel(const std::filesystem::path& assets, int level);

}  // namespace kavro_tools
