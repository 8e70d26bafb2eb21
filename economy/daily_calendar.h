// DailyCalendar: the seven-day reward calendar's rules and its stored state. Days are the
// player's local calendar days (the day changes at local midnight). Stored, and written in the
// claim's own commit:
//   "daily_Day"      days claimed in this cycle, 0..7; at 7 the cycle is over for good and the
//                    HUD's daily-reward button hides (the original's `isQDON`)
//   "daily_LastDay"  the local date of the last claim, "2027-01-04"
// Rules, for a clock reading `now`:
//   - nothing claimed yet: day 1 is claimable;
//   - the last claim was yesterday: the next day is claimable;
//   - the last claim was today, or on a later date (the clock was set back, when the stored date
//     becomes today's): nothing until the next local midnight, so a clock set back never grants
//     twice and never waits more than a day;
//   - the last claim was two or more days ago (a day missed, or the clock set forward): the
//     cycle starts over at day 1; what was claimed stays owned. However far the clock jumps, one
//     claim is all it gives.
// A time-zone change moves local midnight with the player: going east can bring the next claim
// a few hours early, going west delays it by at most a day; there is still one claim per local
// date. Main thread only.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace Kavro {

class DailyCalendar {
 public:
  using Clock = std::chrono::system_clock;
  static constexpr const char* kDayKey = "daily_Day";
  static constexpr const char* kDateKey = "daily_LastDay";
  static constexpr int kDays = 7;

  struct View {
    int claimed = 0;              // days marked claimed in the calendar shown (0 after a restart)
    int claimable = 0;            // the day that may be claimed now, 1..7; 0: none
    bool missed = false;          // a day was missed: the cycle starts over
    bool done = false;            // all seven days claimed
    Clock::duration untilNext{};  // with nothing claimable: the time to the next local midnight
  };

  static View Look(Clock::time_point now);
  // Stores the claim of `day` at `now`; inside the claim's batch. Refuses (false, nothing
  // written) a day that Look does not offer.
  static bool StoreClaim(int day, Clock::time_point now);
  // All seven days claimed: needs no clock.
  static bool Done();

  // "2027-01-04" for the local date of `t`; days since 1970-01-01 for such a date, or nothing
  // for text that is not one.
  static std::string LocalDate(Clock::time_point t);
  static std::optional<long> DayNumber(const std::string& date);
};

}  // namespace Kavro
