// TimedReward: the free gift that comes back a fixed interval after each claim, its rules and
// stored state. The interval runs on elapsed time, so a time-zone change does not move it.
// Stored, and written in the claim's own commit:
//   "timed_Index"    the reward of the list given next (the list repeats)
//   "timed_ReadyAt"  when the next claim may be made, UTC, "2027-01-04T10:30:00Z"
// Rules, for a clock reading `now` and an interval I:
//   - nothing stored yet: the first gift is ready at once;
//   - ready once `now` reaches the stored moment; one claim then sets the next moment to now + I,
//     however far the clock moved forward (no gifts pile up);
//   - a stored moment more than I ahead (the clock was set back after a claim) is stored again
//     as now + I: the player never waits longer than one interval, and nothing is granted twice.
// Main thread only.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace Kavro {

class TimedReward {
 public:
  using Clock = std::chrono::system_clock;
  static constexpr const char* kIndexKey = "timed_Index";
  static constexpr const char* kReadyKey = "timed_ReadyAt";

  struct View {
    bool ready = false;
    int index = 0;                 // the reward given by the next claim
    Clock::duration untilReady{};  // while not ready
  };

  static View Look(Clock::time_point now, std::chrono::minutes interval, int count);
  // Stores the claim made at `now`; inside the claim's batch. False (nothing written) when the
  // gift is not ready.
  static bool StoreClaim(Clock::time_point now, std::chrono::minutes interval, int count);

  // "HH:MM:SS" of a wait, hours running past 24.
  static std::string Countdown(Clock::duration d);
  static std::string UtcText(Clock::time_point t);
  static std::optional<Clock::time_point> ParseUtc(const std::string& text);
};

}  // namespace Kavro
