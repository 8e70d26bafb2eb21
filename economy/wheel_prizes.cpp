/*
 * The wheel's arithmetic, without any state: every result follows from the arguments and the table
 * constants. A draw becomes a segment through the running shares, a rest angle becomes a target
 * for Ease to approach, and SegmentAt reads an angle back into a segment.
 */
#include "economy/wheel_prizes.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Kavro {

// With shares 50, 30 and 20, a draw of 50 gives segment 0 and 50.5 gives segment 1.
int WheelPrizes::SegmentFor(const std::vector<WheelSegment>& segments, float r) {
  float total = 0;
  for (size_t k = 0; k < segments.size(); ++k) {
    total += segments[k].share;
    if (r <= total) return static_cast<int>(k);
  }
  // Rounding of the running total can leave r = 100 just past it: the last segment.
  return segments.empty() ? 0 : static_cast<int>(segments.size()) - 1;
}

float WheelPrizes::EndAngleFor(float u) {
  // For u = 100 this is -720 - 260 = -980, the same direction as 100.
  return -720.0f - std::fmod(std::fabs(360.0f - u), 360.0f);
}

int WheelPrizes::SegmentAt(float angle) {
  float a = std::fmod(angle, 360.0f);
  if (a < 0) a += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360; the min keeps it in the last segment.
  return std::min(RewardLists::kSegments - 1, static_cast<int>(a / RewardLists::kSegmentDegrees));
}

float WheelPrizes::ClockwiseAngle(float z) {
  return std::fmod(z - 360.0f, 360.0f);
}

float WheelPrizes::Ease(float at, float target, float dt) {
  // The clamp stops a frame longer than half a second from overshooting the target.
  const float t = std::clamp(2.0f * dt, 0.0f, 1.0f);
  return at + (target - at) * t;
}

int WheelPrizes::RollSlotAt(float angle) {
  float a = std::fmod(angle + RewardLists::kRollDegrees / 2, 360.0f);
  if (a < 0) a += 360.0f;
  const int sector =
      std::min(RewardLists::kRollSegments - 1, static_cast<int>(a / RewardLists::kRollDegrees));
  // Slots count down as the angle grows: sector 0 is slot 6, sector 1 is slot 5, sector 5 is slot
  // 1.
  const int slot = (RewardLists::kRollSegments - sector) % RewardLists::kRollSegments;
  return slot == 0 ? RewardLists::kRollSegments : slot;
}

std::string WheelPrizes::OddsText(const std::vector<WheelSegment>& segments, bool rareVehicles,
                                  bool rareBalls) {
  std::string text;
  for (const WheelSegment& s : segments) {
    std::string name = s.coins > 0 ? fmt::format("{} coins", s.coins) : "Nothing";
    if (s.prize == WheelSegment::Prize::vehicle && rareVehicles) name = "Rare vehicle";
    if (s.prize == WheelSegment::Prize::ball && rareBalls) name = "Rare ball";
    text += fmt::format("{}  {:g}%\n", name, s.share);
  }
  if (!text.empty()) text.pop_back();
  return text;
}

}  // namespace Kavro
