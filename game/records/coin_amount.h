// The coin cap and how a computed award becomes a whole number of coins. Shared by the coin purse
// (screens/coin_purse.h), which owns every change of the balance, and the level objects that show
// an award before it is paid (the truck's bonus figure), so both show and pay the same figure.
#pragma once

#include <cmath>
#include <cstdint>

namespace Kavro {

// The largest coin balance (and so the largest single award): a billion coins, far above anything
// the game pays out and far below the int32 limit, so sums of two figures never wrap.
inline constexpr int32_t kMaxCoins = 1'000'000'000;

// `amount` (computed by the caller in floating point, so no product of counts and multipliers
// read from data can overflow) as coins: truncated toward zero into [0, kMaxCoins]; negatives
// and NaN give 0, +infinity gives the cap.
inline int32_t CoinsFromAward(double amount) {
  if (!(amount > 0)) return 0;
  if (amount >= static_cast<double>(kMaxCoins)) return kMaxCoins;
  return static_cast<int32_t>(std::trunc(amount));
}

}  // namespace Kavro
