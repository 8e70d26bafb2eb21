// KeyPurse: the one place the wheel keys change. Keys buy free spins of the lucky wheel. There are
// two stocks, both in the preference store and written at once on every change:
//   "key_Count"    free keys, 0..kFreeKeys: three on a first start, three again one day after the
//                  last free key was spent (the refill moment is "NextKeyTime");
//   "keyAds_Count" keys earned by rewarded videos (kKeysPerVideo a video), 0..kMaxAdKeys; they
//                  never expire.
// A spend takes a free key first, then an ad key. Arithmetic saturates instead of wrapping: a
// credit that would pass the cap stops at it, and a negative amount is refused. A stored figure
// outside its range (a damaged or hand-edited save) is clamped when it is read, with a warning
// naming the key and the stored figure, and the clamped figure is written back.
//
// "NextKeyTime" is local time as text, "2026-12-25 07:30:00". A refill moment that cannot be
// read would lock the free keys for good: it counts as due, with a warning. One that lies more
// than a day ahead (the clock was set back after the last free key went, or a save from a clock
// set forward) becomes a day from now, with a warning: never a longer wait than the rule's, and
// no early refill. A clock set forward refills once, whatever the days skipped. A refill is
// written to the store, so the store always holds what the player has. Since the moment is local
// time, a time-zone change shifts it by the zones' difference: the refill comes up to that many
// hours early going east, later going west, and the one-day cap still bounds the wait.
// Main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace Kavro {

class KeyPurse {
 public:
  using Clock = std::chrono::system_clock;

  static constexpr const char* kFreeKey = "key_Count";
  static constexpr const char* kAdKey = "keyAds_Count";
  static constexpr const char* kRefillKey = "NextKeyTime";
  static constexpr int32_t kFreeKeys = 3;
  static constexpr int32_t kKeysPerVideo = 3;
  // A billion ad keys: a billion videos away, and far enough below the int32 limit that the
  // total of both stocks never wraps.
  static constexpr int32_t kMaxAdKeys = 1'000'000'000;
  static constexpr std::chrono::hours kRefillDelay{24};

  // The key timer's start: three free keys on a first start (no "key_Count" yet); with no free
  // key left, three again once the refill moment has passed.
  static void Start(Clock::time_point now);
  // The stored stocks, clamped into their ranges (see above).
  static int32_t FreeKeys();
  static int32_t AdKeys();
  static int32_t Total() { return FreeKeys() + AdKeys(); }
  // Adds `n` ad keys, saturating at kMaxAdKeys; false (nothing changes) for a negative `n`.
  static bool CreditAdKeys(int64_t n);

  enum class Spent { free, ad, none };
  // Takes one key for a free spin: a free one first, else an ad one, else none (nothing changes,
  // and the log says so). Spending the last free key sets the refill moment a day from `now`.
  static Spent SpendOne(Clock::time_point now);

  // The refill moment, when one is stored and readable.
  static std::optional<Clock::time_point> RefillAt();
  // With no free key left and the refill moment passed (see above), three free keys; true when
  // it refilled.
  static bool RefillIfDue(Clock::time_point now);

  // Local time as "NextKeyTime" holds it, and back; nothing for text that is not such a time.
  static std::string TimeText(Clock::time_point t);
  static std::optional<Clock::time_point> ParseTime(const std::string& text);
};

}  // namespace Kavro
