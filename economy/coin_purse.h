// CoinPurse: the coin rules every spender and earner of the economy follows (the shop, the wheel,
// daily and timed rewards). The balance is the preference "CoinNuber", mirrored in the session
// state (SessionState::coins); each change is written at once and the coin display refreshed
// (CoinUIShow::UpdateUI).
//   Credit(n): balance += n.
//   Debit(n):  only when the balance is at least n (n >= 0); otherwise nothing changes and it
//              returns false, and the caller writes its own log line.
// Both start from the stored balance, so coins that a caller wrote straight into the store
// without a refresh (the level-end awards) are never overwritten by a stale in-memory figure.
// Main thread only.
#pragma once

#include <cstdint>

namespace Kavro {

class CoinPurse {
 public:
  static constexpr const char* kCoinKey = "CoinNuber";

  static int32_t Balance();
  static void Credit(int32_t n);
  static bool Debit(int32_t n);
  // Reads the stored balance into the mirror and refreshes the live coin display, if any.
  static void Refresh();
};

}  // namespace Kavro
