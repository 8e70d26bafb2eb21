// CoinPurse: the one place the coin balance changes. Every earner and spender goes through it:
// the level-end awards of the play HUD, the shop, daily and timed rewards. The balance is the
// preference "CoinNuber", which is the only copy: each change is written at once and the coin
// display refreshed (CoinUIShow::UpdateUI), and every reader asks Balance().
//
// The balance always lies in [0, kMaxBalance]. Arithmetic saturates there instead of wrapping: a
// credit that would pass the cap stops at the cap, and an award is computed in double precision
// and clamped before it is credited, so no multiplier or count read from data can overflow it.
// A stored balance outside the range (a damaged or hand-edited save) is clamped when it is read,
// with a warning naming the stored figure, and the clamped figure is written back.
//   Credit(n): balance = min(balance + n, cap) for n >= 0; a negative n is refused (false).
//   Debit(n):  only when 0 <= n <= balance; otherwise nothing changes and it returns false, and
//              the caller writes its own log line.
// Both start from the stored balance, so a figure another path wrote into the store is never
// overwritten by a stale in-memory one. Main thread only.
#pragma once

#include <cstdint>

#include "game/records/coin_amount.h"

namespace Kavro {

class CoinPurse {
 public:
  static constexpr const char* kCoinKey = "CoinNuber";
  static constexpr int32_t kMaxBalance = kMaxCoins;

  // The stored balance, clamped into [0, kMaxBalance] (see above).
  static int32_t Balance();
  // Adds `n` coins, saturating at kMaxBalance; false (nothing changes) for a negative `n`.
  static bool Credit(int64_t n);
  static bool Debit(int64_t n);
  // Refreshes the live coin display, if any, from the stored balance.
  static void Refresh();
};

}  // namespace Kavro
