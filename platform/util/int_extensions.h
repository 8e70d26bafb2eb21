// IntExtensions: the countdown text of timed content ("coming soon" stages, reward timers).
//
// ToTimeLeft(s) writes hours:minutes:seconds, each part with at least two digits ("01:02:05";
// hours keep growing, so 266399 is "73:59:59"). From 266400 seconds (74 hours) on, a countdown
// means little and the text is the short date, in the user's locale, of the moment the time runs
// out. A negative time left has run out already and reads "00:00:00".
#pragma once

#include <ctime>
#include <string>

namespace pqutil::common {

class IntExtensions {
 public:
  // Above this many seconds the answer is a date.
  static constexpr int kLongestCountdown = 266399;

  static std::string ToTimeLeft(int secondsLeft);
  // The same with a given "now", for callers and tests that hold their own clock.
  static std::string ToTimeLeft(int secondsLeft, std::time_t now);

  // A value above 9 as it is, otherwise "0" followed by the value.
  static std::string TwoPlaces(int value);
  // The short date of `when` in local time, in the user's locale (the "C" locale's when the
  // environment names none that is installed).
  static std::string ShortDate(std::time_t when);
};

}  // namespace pqutil::common
