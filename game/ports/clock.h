// Clock: the time every rule of the game that reads time asks (key refills, daily and timed
// rewards, retention, the ad rhythm), so a test or a run (`--clock`) can set it. Wall time is the
// calendar the player sees; monotonic time only measures how long something took and never runs
// backwards, whatever the wall clock does.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace Kavro {

class Clock {
 public:
  using WallTime = std::chrono::system_clock::time_point;
  virtual ~Clock() = default;
  virtual WallTime Wall() const = 0;
  // Seconds since an arbitrary start.
  virtual double MonotonicSeconds() const = 0;
};

// The machine's clocks.
class SystemClock final : public Clock {
 public:
  WallTime Wall() const override { return std::chrono::system_clock::now(); }
  double MonotonicSeconds() const override;
};

// A wall clock that starts at a chosen moment and runs on with the machine's monotonic clock.
class SetClock final : public Clock {
 public:
  explicit SetClock(WallTime start);
  WallTime Wall() const override;
  double MonotonicSeconds() const override;
  // Moves the wall clock by `by` (a test's "a day later", a clock set back).
  void Shift(std::chrono::seconds by) { start_ += by; }

  // "2027-01-04T10:30:00" (local time, seconds optional, 'T' or a space), or nothing for text
  // that is not such a moment.
  static std::optional<WallTime> ParseIso(const std::string& text);

 private:
  WallTime start_;
  double startedAt_;
};

}  // namespace Kavro
