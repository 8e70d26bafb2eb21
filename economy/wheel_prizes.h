// WheelPrizes: the lucky wheel's draw and where it comes to rest, from the wheel's segment table
// (RewardLists::segments, in the order of the wheel's art: segment k covers the rest angles
// 45k..45k+45 degrees).
//
// The draw r is a float uniform in [0, 100] and picks the first segment whose running total of
// shares reaches r, so a share is exactly its percentage of draws. The wheel turns clockwise (its
// angle about the view axis falls); at rest its angle u (mod 360) names the segment under the
// pointer. Steering: the drawn segment's rest angle u is uniform in restFrom..restTo, the target
// angle is u - 1080 (at least one more full turn from wherever slowing down starts, whose angle
// lies in (-360, 0]), and the slow-down eases toward it, stopping within 1 degree.
#pragma once

#include <string>
#include <vector>

#include "economy/reward_list.h"

namespace Kavro {

class WheelPrizes {
 public:
  // The segment a draw r in [0, 100] gives.
  static int SegmentFor(const std::vector<WheelSegment>& segments, float r);
  // The target the slow-down eases toward for the rest angle u: -720 - fmod(|360 - u|, 360).
  static float EndAngleFor(float u);
  // The segment under the pointer for a wheel angle (any value, degrees).
  static int SegmentAt(float angle);
  // The clockwise angle slowing down starts from: fmod(z - 360, 360) for z in [0, 360).
  static float ClockwiseAngle(float z);
  // One frame of the slow-down: `at` eased toward `target` by 2 x dt (at most all the way).
  static float Ease(float at, float target, float dt);
  // The roll's slot (1..6) under the pointer for a face angle (any value, degrees).
  static int RollSlotAt(float angle);
  // The odds as the wheel's page shows them, one "500 coins  15%" line per segment in table
  // order; a rare segment reads as its coins when no rare item of its kind is on offer.
  static std::string OddsText(const std::vector<WheelSegment>& segments, bool rareVehicles,
                              bool rareBalls);
};

}  // namespace Kavro
