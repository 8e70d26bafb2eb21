/*
 * Keeps the free gift's state in two preferences and turns them into a yes or no, a list position
 * and a wait. Look reads that state and StoreClaim goes through it before moving both values on,
 * so a claim obeys the rule that the page displays. UtcText and ParseUtc are the two halves of the
 * stored form, and ParseUtc formats its result again to check it.
 */
#include "economy/timed_reward.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <regex>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"

namespace Kavro {

using engine::PlayerPrefs;

TimedReward::View TimedReward::Look(Clock::time_point now, std::chrono::minutes interval,
                                    int count) {
  View v;
  // A stored index past the end, as after the list got shorter, becomes the last reward; an empty
  // list gives 0.
  v.index = count > 0 ? std::clamp(PlayerPrefs::GetInt(kIndexKey, 0), 0, count - 1) : 0;
  if (!PlayerPrefs::HasKey(kReadyKey)) {
    v.ready = true;
    return v;
  }
  std::optional<Clock::time_point> at = ParseUtc(PlayerPrefs::GetString(kReadyKey));
  if (!at) {
    engine::Log::Warning(
        "[TimedReward] the next gift's moment \"{}\" (preference \"{}\") cannot be read; it is "
        "ready",
        PlayerPrefs::GetString(kReadyKey), kReadyKey);
    // Nothing is rewritten here, so the bad text stays until a claim replaces it.
    v.ready = true;
    return v;
  }
  Clock::time_point due = *at;
  if (due > now + interval) {
    // The clock was set back since the claim: the wait starts again from now, once.
    engine::Log::Warning(
        "[TimedReward] the next gift's moment {} is more than one interval ahead; it is now {}",
        PlayerPrefs::GetString(kReadyKey), UtcText(now + interval));
    // With a 240 minute interval, a stored 18:00 read at 10:00 becomes 14:00. Saving it lets later
    // looks count down to a fixed moment.
    due = now + interval;
    PlayerPrefs::SetString(kReadyKey, UtcText(due));
  }
  v.ready = now >= due;
  if (!v.ready) v.untilReady = due - now;
  return v;
}

bool TimedReward::StoreClaim(Clock::time_point now, std::chrono::minutes interval, int count) {
  const View v = Look(now, interval, count);
  if (!v.ready || count <= 0) return false;
  PlayerPrefs::Batch claim;
  // The list wraps: with three rewards, index 2 is followed by 0.
  PlayerPrefs::SetInt(kIndexKey, (v.index + 1) % count);
  PlayerPrefs::SetString(kReadyKey, UtcText(now + interval));
  return true;
}

std::string TimedReward::Countdown(Clock::duration d) {
  // Adding 999 ms rounds a started second up, so 200 ms left reads 00:00:01; a negative wait reads
  // as zero.
  const long long s = std::max<long long>(
      0,
      std::chrono::duration_cast<std::chrono::seconds>(d + std::chrono::milliseconds(999)).count());
  return fmt::format("{:02}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
}

std::string TimedReward::UtcText(Clock::time_point t) {
  const std::time_t seconds = Clock::to_time_t(t);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", utc.tm_year + 1900, utc.tm_mon + 1,
                     utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
}

std::optional<TimedReward::Clock::time_point> TimedReward::ParseUtc(const std::string& text) {
  static const std::regex form(R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})Z)");
  std::smatch m;
  if (!std::regex_match(text, m, form)) return std::nullopt;
  std::tm utc{};
  utc.tm_year = std::stoi(m[1]) - 1900;
  utc.tm_mon = std::stoi(m[2]) - 1;
  utc.tm_mday = std::stoi(m[3]);
  utc.tm_hour = std::stoi(m[4]);
  utc.tm_min = std::stoi(m[5]);
  utc.tm_sec = std::stoi(m[6]);
  // timegm carries out-of-range fields over instead of failing: 2027-02-30 becomes March 2, which
  // then formats differently from the input.
  const std::time_t seconds = timegm(&utc);
  if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
  const Clock::time_point t = Clock::from_time_t(seconds);
  // Only text this rule would write: no day past its month's end.
  if (UtcText(t) != text) return std::nullopt;
  return t;
}

}  // namespace Kavro
