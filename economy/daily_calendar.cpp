/*
 * Decides which reward day can be claimed, from a stored day count and the date of the last claim.
 * Look turns both dates into day numbers and judges by their difference; StoreClaim asks Look
 * again before it writes, so both follow the same rules. Look can itself write: it replaces a
 * last-claim date that lies after today.
 */
#include "economy/daily_calendar.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <regex>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"

namespace Kavro {

using engine::PlayerPrefs;

namespace {

// Days from 1970-01-01 to a proleptic Gregorian date (Howard Hinnant's days_from_civil).
long DaysFromCivil(long y, unsigned m, unsigned d) {
  // Years are counted from March, which puts a leap day at the year's end. For 1970-01-01 that
  // gives year 1969, era 4, yoe 369, doy 306 and doe 135080, and 584388 + 135080 - 719468 is 0.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

std::tm Local(DailyCalendar::Clock::time_point t) {
  const std::time_t seconds = DailyCalendar::Clock::to_time_t(t);
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}

int StoredDays() {
  return std::clamp(PlayerPrefs::GetInt(DailyCalendar::kDayKey, 0), 0, DailyCalendar::kDays);
}

}  // namespace

std::string DailyCalendar::LocalDate(Clock::time_point t) {
  const std::tm local = Local(t);
  return fmt::format("{:04}-{:02}-{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::optional<long> DailyCalendar::DayNumber(const std::string& date) {
  static const std::regex form(R"((\d{4})-(\d{2})-(\d{2}))");
  std::smatch m;
  if (!std::regex_match(date, m, form)) return std::nullopt;
  const long y = std::stol(m[1]);
  const unsigned mo = static_cast<unsigned>(std::stoul(m[2]));
  const unsigned d = static_cast<unsigned>(std::stoul(m[3]));
  if (mo < 1 || mo > 12 || d < 1 || d > 31) return std::nullopt;
  // 2027-02-30 gets the number of March 2, which is not below March 1's, so the check below
  // rejects it. December needs no such look ahead, since it has 31 days.
  const long n = DaysFromCivil(y, mo, d);
  // February 30 and the like come back as another date.
  if (mo < 12 ? DaysFromCivil(y, mo + 1, 1) <= n : d > 31) return std::nullopt;
  return n;
}

bool DailyCalendar::Done() {
  return StoredDays() >= kDays;
}

DailyCalendar::View DailyCalendar::Look(Clock::time_point now) {
  View v;
  v.claimed = StoredDays();
  if (v.claimed >= kDays) {
    v.done = true;
    return v;
  }
  const std::optional<long> today = DayNumber(LocalDate(now));
  std::optional<long> last;
  if (v.claimed > 0 && PlayerPrefs::HasKey(kDateKey)) {
    last = DayNumber(PlayerPrefs::GetString(kDateKey));
    if (!last)
      engine::Log::Warning(
          "[DailyCalendar] the last claim's date \"{}\" (preference \"{}\") cannot be read; "
          "the next day may be claimed",
          PlayerPrefs::GetString(kDateKey), kDateKey);
  }
  if (v.claimed == 0 || !last || !today) {
    v.claimable = v.claimed + 1;
    return v;
  }
  // Day numbers make month ends plain: 2027-01-31 to 2027-02-01 is a gap of 1, to 2027-02-02 a gap
  // of 2.
  const long gap = *today - *last;
  if (gap == 1) {
    v.claimable = v.claimed + 1;
  } else if (gap >= 2) {
    v.missed = true;
    // Only the view restarts here; the stored count keeps its old value until StoreClaim writes
    // day 1.
    v.claimed = 0;
    v.claimable = 1;
  } else {
    // Today's claim is made, or the clock reads a date before it (set back): the claim counts
    // as today's, so the next one comes at the next midnight, not on the later date.
    if (gap < 0) {
      engine::Log::Warning(
          "[DailyCalendar] the last claim is dated {}, after today; it counts as "
          "today's",
          PlayerPrefs::GetString(kDateKey));
      PlayerPrefs::SetString(kDateKey, LocalDate(now));
    }
    std::tm midnight = Local(now);
    // The day may now be one past the month's end; mktime carries it into the next month. The -1
    // below lets it work out daylight saving for that date.
    midnight.tm_mday += 1;
    midnight.tm_hour = midnight.tm_min = midnight.tm_sec = 0;
    midnight.tm_isdst = -1;
    const auto next = Clock::from_time_t(std::mktime(&midnight));
    v.untilNext = std::max(Clock::duration::zero(), next - now);
  }
  return v;
}

bool DailyCalendar::StoreClaim(int day, Clock::time_point now) {
  // Look reports 0 when nothing is claimable, so without the first test day 0 would match and be
  // stored.
  if (day < 1 || day != Look(now).claimable) return false;
  engine::PlayerPrefs::Batch claim;
  PlayerPrefs::SetInt(kDayKey, day);
  PlayerPrefs::SetString(kDateKey, LocalDate(now));
  return true;
}

}  // namespace Kavro
