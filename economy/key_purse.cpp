/*
 * Keeps two stocks of wheel keys in the preferences, with no copy in memory. Each read goes
 * through Stored, which repairs a count outside its range. SpendOne writes the refill moment when
 * the last free key goes, and RefillIfDue later compares that moment with the clock. TimeText and
 * ParseTime are a matched pair: text is accepted only if it converts back to itself.
 */
#include "economy/key_purse.h"

#include <algorithm>
#include <ctime>
#include <iomanip>
#include <sstream>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"

namespace Kavro {

using engine::PlayerPrefs;

namespace {

int32_t Stored(const char* key, int32_t cap) {
  const int32_t stored = PlayerPrefs::GetInt(key, 0);
  if (stored >= 0 && stored <= cap) return stored;
  const int32_t clamped = std::clamp(stored, 0, cap);
  engine::Log::Warning(
      "keys: the saved count {} (preference \"{}\") is outside 0..{}; it is now {}", stored, key,
      cap, clamped);
  // Writing the clamped count back means the next read finds it in range and does not warn again.
  PlayerPrefs::SetInt(key, clamped);
  return clamped;
}

}  // namespace

void KeyPurse::Start(Clock::time_point now) {
  // A first start is known by the missing key, not by a count of 0. Without this branch the count
  // would read as 0 with no refill moment, and RefillIfDue would log a warning about it.
  if (!PlayerPrefs::HasKey(kFreeKey)) {
    PlayerPrefs::SetInt(kFreeKey, kFreeKeys);
    return;
  }
  RefillIfDue(now);
}

int32_t KeyPurse::FreeKeys() {
  return Stored(kFreeKey, kFreeKeys);
}

int32_t KeyPurse::AdKeys() {
  return Stored(kAdKey, kMaxAdKeys);
}

bool KeyPurse::CreditAdKeys(int64_t n) {
  if (n < 0) return false;
  // Cutting n to the cap first keeps the sum at 2,000,000,000 or less, whatever n is. With
  // 999,999,999 keys held, a credit of 3 stops at 1,000,000,000.
  const int64_t sum = int64_t{AdKeys()} + std::min<int64_t>(n, kMaxAdKeys);
  PlayerPrefs::SetInt(kAdKey, static_cast<int32_t>(std::min<int64_t>(sum, kMaxAdKeys)));
  return true;
}

KeyPurse::Spent KeyPurse::SpendOne(Clock::time_point now) {
  if (const int32_t free = FreeKeys(); free > 0) {
    PlayerPrefs::Batch together;  // the count and its refill moment land as one
    PlayerPrefs::SetInt(kFreeKey, free - 1);
    // Only the step from 1 to 0 starts the wait; going from 3 to 2 leaves the refill moment
    // untouched.
    if (free == 1) PlayerPrefs::SetString(kRefillKey, TimeText(now + kRefillDelay));
    return Spent::free;
  }
  if (const int32_t ad = AdKeys(); ad > 0) {
    PlayerPrefs::SetInt(kAdKey, ad - 1);
    return Spent::ad;
  }
  engine::Log::Info("抽奖机会不足");
  return Spent::none;
}

std::optional<KeyPurse::Clock::time_point> KeyPurse::RefillAt() {
  if (!PlayerPrefs::HasKey(kRefillKey)) return std::nullopt;
  return ParseTime(PlayerPrefs::GetString(kRefillKey));
}

bool KeyPurse::RefillIfDue(Clock::time_point now) {
  if (FreeKeys() > 0) return false;
  const std::optional<Clock::time_point> at = RefillAt();
  if (!at) {
    engine::Log::Warning("keys: the refill moment (preference \"{}\") cannot be read; refilling",
                         kRefillKey);
  } else if (*at - now > kRefillDelay) {
    // The clock was set back after the last free key went (or the save comes from a clock set
    // forward): the wait never runs past one day from now, and nothing comes early.
    engine::Log::Warning(
        "keys: the refill moment {} (preference \"{}\") is more than a day ahead; it is now "
        "a day from now",
        TimeText(*at), kRefillKey);
    PlayerPrefs::SetString(kRefillKey, TimeText(now + kRefillDelay));
    return false;
  } else if (*at > now) {
    return false;
  }
  // The old refill moment stays stored. It is not consulted while free keys remain, and spending
  // the last one overwrites it.
  PlayerPrefs::SetInt(kFreeKey, kFreeKeys);
  return true;
}

std::string KeyPurse::TimeText(Clock::time_point t) {
  const std::time_t seconds = Clock::to_time_t(t);
  std::tm local{};
  localtime_r(&seconds, &local);
  std::ostringstream out;
  out << std::put_time(&local, "%Y-%m-%d %H:%M:%S");
  return out.str();
}

std::optional<KeyPurse::Clock::time_point> KeyPurse::ParseTime(const std::string& text) {
  std::tm local{};
  std::istringstream in(text);
  in >> std::get_time(&local, "%Y-%m-%d %H:%M:%S");
  // Text after the time is refused too. fail() must come first, because peek at the end of the
  // stream can set the fail bit itself.
  if (in.fail() || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
  local.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&local);
  if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
  // Only text this purse would write: no partial times, no days past the month's end.
  const Clock::time_point t = Clock::from_time_t(seconds);
  // mktime turns February 30 into a March date, so the text made from it differs and is refused.
  if (TimeText(t) != text) return std::nullopt;
  return t;
}

}  // namespace Kavro
