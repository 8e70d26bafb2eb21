#include "economy/coin_purse.h"

#include <algorithm>
#include <limits>

#include "engine/prefs/player_prefs.h"
#include "screens/coin_ui_show.h"

namespace Kavro {

using engine::PlayerPrefs;

int32_t CoinPurse::Balance() {
  return PlayerPrefs::GetInt(kCoinKey, 0);
}

void CoinPurse::Refresh() {
  if (auto* shown = CoinUIShow::Instance.get())
    shown->UpdateUI();
  else
    CoinUIShow::coin_Nuber = Balance();
}

void CoinPurse::Credit(int32_t n) {
  const int64_t sum = static_cast<int64_t>(Balance()) + n;
  // A balance at the top of the range stays there rather than wrapping into a debt.
  CoinUIShow::coin_Nuber = static_cast<int32_t>(std::clamp<int64_t>(
      sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  PlayerPrefs::SetInt(kCoinKey, CoinUIShow::coin_Nuber);
  Refresh();
}

bool CoinPurse::Debit(int32_t n) {
  CoinUIShow::coin_Nuber = Balance();
  if (n < 0 || CoinUIShow::coin_Nuber < n) return false;
  CoinUIShow::coin_Nuber -= n;
  PlayerPrefs::SetInt(kCoinKey, CoinUIShow::coin_Nuber);
  Refresh();
  return true;
}

}  // namespace Kavro
