/*
 * Turns wall-clock moments into local-time text and calendar numbers, and reads the long text
 * back. The local conversions share one helper, while the UTC minute and the Unix milliseconds
 * bypass the time zone. LongText and ParseLong are a pair: a change to the layout or the
 * fraction's unit in one must be made in the other, or stored moments stop being readable.
 */
#include "services/analytics/analytics_time.h"

#include <ctime>

#include <fmt/format.h>

namespace Kavro::analytics_time {
namespace {

std::tm Local(WallTime t) {
  const std::time_t s = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&s, &tm);
  return tm;
}

}  // namespace

std::string LongText(WallTime t) {
  const std::tm tm = Local(t);
  const auto ticks =
      std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
  // Adding a million before the second remainder keeps the fraction from going negative before
  // 1970. For 1234567 microseconds it is 234567 / 100 = 2345.
  const int64_t tenThousandths = ((ticks % 1000000) + 1000000) % 1000000 / 100;
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}:{:04}", tm.tm_year + 1900, tm.tm_mon + 1,
                     tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tenThousandths);
}

std::string DayText(WallTime t) {
  const std::tm tm = Local(t);
  return fmt::format("{:04}-{:02}-{:02}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

std::optional<WallTime> ParseLong(const std::string& text) {
  std::tm tm{};
  int fraction = 0;
  char tail = 0;
  const int n = std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d:%4d%c", &tm.tm_year, &tm.tm_mon,
                            &tm.tm_mday, &tm.tm_hour, &tm.tm_min, &tm.tm_sec, &fraction, &tail);
  // Six fields is the form without a fraction, seven the full one; eight means that more text
  // followed the fraction.
  if (n != 6 && n != 7) return std::nullopt;
  if (tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 ||
      tm.tm_min > 59 || tm.tm_sec > 60 || fraction < 0)
    return std::nullopt;
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  // With -1 mktime works out daylight saving for that date; a fixed 0 would shift summer moments
  // by an hour.
  tm.tm_isdst = -1;
  const std::time_t s = std::mktime(&tm);
  if (s == static_cast<std::time_t>(-1)) return std::nullopt;
  return std::chrono::system_clock::from_time_t(s) + std::chrono::microseconds(fraction * 100);
}

int LocalDayOfMonth(WallTime t) {
  return Local(t).tm_mday;
}

int UtcMinute(WallTime t) {
  const std::time_t s = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  gmtime_r(&s, &tm);
  return tm.tm_min;
}

int64_t UnixMillis(WallTime t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

}  // namespace Kavro::analytics_time
