// DigChecks: the playing half of the level check. For each level it plans trials (DigTrial) and
// reads their results:
//   - trivial digs: beyond level 3, one straight vertical dig, from above the soil to below it,
//     at every x across the soil `single_step` apart must not win; beyond level 10, neither may
//     any pair of such digs `pair_step` apart (the left one first, the right one straight after,
//     both right after play starts);
//   - robustness: the reference dig must win started on the first frame after play, started 1,
//     2 and 3 s later, with all its points shifted by the shift distance left, right, up and down,
//     and with each point moved by up to that distance at random (a few seeds).
// A straight dig whose tunnel meets no clearing, ball or piece (LevelPlan::features), or none of
// the places balls wait in (LevelPlan::ball_places), frees no ball and is not played; a pair is
// played when both of its tunnels meet something or each other, one of them meets a place balls
// wait in, and one of them comes down within kTruckReach of the truck: balls leave a straight
// tunnel falling
// straight, so out of two tunnels both far from the truck none lands in it (unless a clearing or
// a blast opens the soil's edge, LevelPlan::open_edge, when every pair is played).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/level_check/trial_pool.h"

namespace kavro_tools {

// How far from the truck's middle a straight tunnel may come down and still drop balls into it
// (the truck is 11 wide; balls leave the tunnel up to its radius off its middle).
inline constexpr float kTruckReach = 12.0f;

struct DigCheckSettings {
  float single_step = 0.5f;
  float pair_step = 3.0f;
  int single_from_level = 4;  // first level the single-dig check applies to
  int pair_from_level = 11;
  float shift = 0.3f;
  int jitter_seeds = 3;
  bool trivial = true;
  bool robustness = true;
  // Stop playing a level's trials at its first breach (one already fails it); off when a level
  // is being redesigned and every losing variant is wanted.
  bool stop_at_breach = true;
};

// The soil and dig of one level as the checker needs them, read from the scene and reference dig
// files without starting the game.
struct LevelPlan {
  int level = 0;
  std::string scene;
  float soil_left = 0, soil_right = 0, soil_bottom = 0, soil_top = 0;
  Kavro::Solution reference;
  // x ranges of everything a dig can free balls from or lead them to: clearings, balls, pieces
  // (a bomb with the reach of its blast). A straight dig whose tunnel meets none of them frees
  // nothing, so the trivial-dig check does not play it.
  std::vector<std::pair<float, float>> features;
  // x ranges of the places balls can be before any dig: the balls themselves and every clearing
  // that overlaps one of them or another such clearing. Nothing moves a ball until a tunnel
  // opens one of these places, so a dig (or pair of digs) whose tunnels meet none of them is
  // not played either.
  std::vector<std::pair<float, float>> ball_places;
  float truck_x = 0;
  // Some clearing or bomb blast reaches the soil's bottom or sides, so balls may leave the soil
  // other than down a dug tunnel.
  bool open_edge = false;
  bool has_bomb = false;
  std::string problem;  // why the level cannot be planned; empty when it can
};

// Reads level `level` (its build index) under `assets`. Positions of nested objects add up their
// parents' positions; rotation and scale of parents are not applied, so extents carry a margin.
LevelPlan PlanLevel(const std::filesystem::path& assets, int level);

struct DigCheckResult {
  int level = 0;
  int single_tried = 0, single_won = 0;
  int pair_tried = 0, pair_won = 0;
  int robust_tried = 0, robust_won = 0;
  bool single_applies = false, pair_applies = false;
  std::vector<std::string> breaches;  // one line each: what won or lost, and how
  // Game time the level's trials played, and how many ended each way ("goal", "at rest", ...):
  // where the check's time goes.
  double game_seconds = 0;
  std::map<std::string, int> endings;

  bool ok() const { return breaches.empty(); }
  std::string TrivialText() const;  // e.g. "81/0 210/0" or "81/1 -"
  std::string RobustText() const;   // e.g. "11/11"
};

// Plans and runs every trial of `plans` in `pool` and sums them up per level.
std::vector<DigCheckResult> RunDigChecks(const std::vector<LevelPlan>& plans,
                                         const DigCheckSettings& settings, TrialPool& pool);

}  // namespace kavro_tools
