// DigChecks: the playing half of the level check. For each level it plans trials (DigTrial) and
// reads their results, family by family:
//   - vertical digs: beyond level 3, one straight vertical dig, from above the soil to below it,
//     at every x across the soil `single_step` apart must not win; beyond level 10, neither may
//     any pair of such digs `pair_step` apart (the left one first, the right one straight after);
//   - the cheap-dig families of TrialFamilies: straight strokes from the pocket in any direction
//     (none may win beyond level 10), two-stroke turns towards the truck (none beyond level 20),
//     random polylines from the pocket (at most 1 in 20 beyond level 30) and sweeps of the whole
//     soil (none beyond level 3);
//   - avoidance: the reference dig kept out of each piece's chamber must lose;
//   - robustness: the reference dig must win in every combination of late starts, late taps and
//     shifts, and jittered.
// The cheap-dig families and avoidance hold a level to them only when the level is listed as
// designed for them (LevelRules: tools/level_check/level_rules.json); on the other levels they are
// played and counted in the table, and the check names the levels it did not hold to them.
// A straight vertical dig whose tunnel meets no clearing, ball or piece (LevelPlan::features), or
// none of the places balls wait in (LevelPlan::ball_places), frees no ball and is not played; a
// pair is played when both of its tunnels meet something or each other, one of them meets a place
// balls wait in, and one of them comes down within kTruckReach of the truck: balls leave a
// straight tunnel falling straight, so out of two tunnels both far from the truck none lands in it
// (unless a clearing or a blast opens the soil's edge, LevelPlan::open_edge, when every pair is
// played).
#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/level_check/level_plan.h"
#include "tools/level_check/trial_pool.h"

namespace kavro_tools {

// How far from the truck's middle a straight tunnel may come down and still drop balls into it
// (the truck is 11 wide; balls leave the tunnel up to its radius off its middle).
inline constexpr float kTruckReach = 12.0f;

enum class Family { Single, Pair, Stroke, Turn, Polyline, Sweep, Avoid, Robust, Count };
inline constexpr size_t kFamilies = static_cast<size_t>(Family::Count);

struct DigCheckSettings {
  float single_step = 0.5f;
  float pair_step = 3.0f;
  // The first level each family applies to (avoidance and robustness apply to every level).
  int single_from_level = 4;
  int pair_from_level = 11;
  int stroke_from_level = 11;
  int turn_from_level = 21;
  int polyline_from_level = 31;
  int sweep_from_level = 4;
  int polyline_tries = 20;
  int polyline_max_wins = 1;
  uint32_t polyline_seed = 24;
  float shift = 0.3f;
  int jitter_seeds = 3;
  bool trivial = true;
  bool robustness = true;
  // Levels the cheap-dig families and avoidance hold to their limits; `planned_all` holds every
  // level to them.
  std::set<int> planned;
  bool planned_all = false;
  // Play the cheap-dig families and avoidance on the levels not held to them too, for the table
  // and the chart (off: those levels play only the families they are held to).
  bool play_unheld = true;
  // Stop playing a level's trials at its first breach (one already fails it); off when a level
  // is being redesigned and every losing variant is wanted.
  bool stop_at_breach = true;
};

struct DigCheckResult {
  int level = 0;
  std::array<int, kFamilies> tried{}, won{};
  std::array<bool, kFamilies> applies{};  // played at all on this level
  std::array<bool, kFamilies> held{};     // a breach of its limit fails the level
  std::vector<std::string> breaches;      // one line each: what won or lost, and how
  // Game time the level's trials played, and how many ended each way ("goal", "at rest", ...):
  // where the check's time goes.
  double game_seconds = 0;
  std::map<std::string, int> endings;

  bool ok() const { return breaches.empty(); }
  // Whether some family the level is not held to went past its limit.
  bool unheld_breach = false;
  std::string TrivialText() const;  // e.g. "81/0 210/0" or "81/1 -": tried/won
  std::string FamilyText() const;   // won/tried of strokes, turns, polylines, sweeps, avoidance
  std::string RobustText() const;   // e.g. "63/63": won/tried
};

// Plans and runs every trial of `plans` in `pool` and sums them up per level.
std::vector<DigCheckResult> RunDigChecks(const std::vector<LevelPlan>& plans,
                                         const DigCheckSettings& settings, TrialPool& pool);

}  // namespace kavro_tools
