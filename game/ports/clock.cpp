/*
 * Reads the machine's clocks and runs a settable wall clock on top of the monotonic one: SetClock
 * notes the steady time at construction, and Wall() adds the seconds run since then to the start.
 */
#include "game/ports/clock.h"

#include <ctime>
#include <regex>

namespace Kavro {

namespace {
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

double SystemClock::MonotonicSeconds() const {
  return SteadySeconds();
}

SetClock::SetClock(WallTime start) : start_(start), startedAt_(SteadySeconds()) {}

Clock::WallTime SetClock::Wall() const {
  const auto ran = std::chrono::duration<double>(SteadySeconds() - startedAt_);
  return start_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(ran);
}

double SetClock::MonotonicSeconds() const {
  return SteadySeconds();
}

std::optional<Clock::WallTime> SetClock::ParseIso(const std::string& text) {
  static const std::regex form(R"((\d{4})-(\d{2})-(\d{2})[T ](\d{2}):(\d{2})(?::(\d{2}))?)");
  std::smatch m;
  if (!std::regex_match(text, m, form)) return std::nullopt;
  std::tm tm{};
  tm.tm_year = std::stoi(m[1]) - 1900;
  tm.tm_mon = std::stoi(m[2]) - 1;
  tm.tm_mday = std::stoi(m[3]);
  tm.tm_hour = std::stoi(m[4]);
  tm.tm_min = std::stoi(m[5]);
  tm.tm_sec = m[6].matched ? std::stoi(m[6]) : 0;
  // -1 lets mktime work out whether daylight saving time applies at that local time.
  tm.tm_isdst = -1;
  // Month 00 arrives as -1 and passes here; mktime turns it into December, so the comparison below
  // refuses it.
  if (tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 || tm.tm_min > 59 ||
      tm.tm_sec > 60)
    return std::nullopt;
  // mktime rewrites tm in place, so the fields asked for are kept: 2027-02-30 becomes March 2, and
  // 2 differs from 30.
  const std::tm asked = tm;
  const std::time_t t = std::mktime(&tm);
  // mktime moves an impossible date (February 30) on; such text is not a moment.
  if (t == static_cast<std::time_t>(-1) || tm.tm_mday != asked.tm_mday || tm.tm_mon != asked.tm_mon)
    return std::nullopt;
  return std::chrono::system_clock::from_time_t(t);
}

}  // namespace Kavro
