// The families of digs the level check plays on a level besides the straight vertical ones
// (DigChecks), each a list of named digs built from the level's plan alone:
//   - strokes: one straight stroke from the pocket, every 10 degrees from straight left through
//     straight down to straight right, and aimed at the truck's middle and 3 units to either side;
//   - turns: two strokes from the pocket towards the truck, an L or a V: to a corner under the
//     pocket, under the truck or between them, at three depths, then on to the truck;
//   - polylines: random routes of two or three strokes from the pocket, each corner lower than
//     the one before, the last ending under the soil within 6 units of the truck's middle;
//   - sweeps: the whole soil dug away in rows, once from the bottom up and once from the top down;
//   - avoidance: the reference dig kept out of one piece's chamber, going round it either way
//     (and, where the dig ends in the chamber, straight on to where its next stroke starts);
//   - robustness: the reference dig started 0 to 3 s late, with play tapped up to two frames
//     late, moved by the shift distance in each direction or not at all, each with a small
//     jitter, and jittered by the whole shift distance.
// Every random choice comes from a generator seeded by the family and the level, so each run
// plays the same digs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/level_check/level_plan.h"

namespace kavro_tools {

struct FamilyDig {
  std::string what;  // how a breach line names it
  Kavro::Solution dig;
  int tap_delay = 0;  // frames play is tapped after the usual frame
};

// World units between the points of the check's own digs, one a frame: a brisk finger.
inline constexpr float kDigStep = 1.2f;
// Physics steps (0.02 s) in a second, the unit of a dig's waits.
inline constexpr int kStepsPerSecond = 50;

std::vector<FamilyDig> StraightStrokes(const LevelPlan& p);
std::vector<FamilyDig> TwoStrokeTurns(const LevelPlan& p);
std::vector<FamilyDig> RandomPolylines(const LevelPlan& p, int tries, uint32_t seed);
std::vector<FamilyDig> Sweeps(const LevelPlan& p);
std::vector<FamilyDig> PieceAvoidance(const LevelPlan& p);
std::vector<FamilyDig> RobustVariants(const LevelPlan& p, float shift, int jitter_seeds);

// `dig` kept out of `zone`: runs of points inside it follow its rim instead, the shorter way
// round (or the longer one when `long_way`); a stroke ending inside goes on from the rim to where
// the next stroke starts, as one stroke.
Kavro::Solution AvoidZone(const Kavro::Solution& dig, const PieceZone& zone, bool long_way);

}  // namespace kavro_tools
