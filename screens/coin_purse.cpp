/*
 * Changes the balance by reading the store, computing in 64 bits and writing back. Credit and
 * Debit both start at Balance and finish in Store, which writes before it refreshes because the
 * display reads the balance again.
 */
#include "screens/coin_purse.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "screens/coin_ui_show.h"

namespace Kavro {

using engine::PlayerPrefs;

namespace {

void Store(int32_t balance) {
  PlayerPrefs::SetInt(CoinPurse::kCoinKey, balance);
  CoinPurse::Refresh();
}

}  // namespace

int32_t CoinPurse::Balance() {
  const int32_t stored = PlayerPrefs::GetInt(kCoinKey, 0);
  if (stored >= 0 && stored <= kMaxBalance) return stored;
  const int32_t clamped = std::clamp(stored, 0, kMaxBalance);
  engine::Log::Warning(
      "coins: the saved balance {} (preference \"{}\") is outside 0..{}; it is now {}", stored,
      kCoinKey, kMaxBalance, clamped);
  // Bypasses Store, whose refresh would call Balance again through UpdateUI.
  PlayerPrefs::SetInt(kCoinKey, clamped);
  return clamped;
}

void CoinPurse::Refresh() {
  if (auto* shown = CoinUIShow::Instance.get()) shown->UpdateUI();
}

bool CoinPurse::Credit(int64_t n) {
  if (n < 0) return false;
  // Capping `n` before adding keeps even the largest int64 credit from overflowing the sum.
  const int64_t sum = static_cast<int64_t>(Balance()) + std::min<int64_t>(n, kMaxBalance);
  Store(static_cast<int32_t>(std::min<int64_t>(sum, kMaxBalance)));
  return true;
}

bool CoinPurse::Debit(int64_t n) {
  const int32_t balance = Balance();
  if (n < 0 || balance < n) return false;
  Store(static_cast<int32_t>(balance - n));
  return true;
}

}  // namespace Kavro
