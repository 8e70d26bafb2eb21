/*
 * Keeps the stored balance, the session's mirror and the coin display in step. Changes are
 * computed from a fresh read and stored before Refresh runs, since Refresh may reload the mirror
 * from the store.
 */
#include "economy/coin_purse.h"

#include <algorithm>
#include <limits>

#include "engine/prefs/player_prefs.h"
#include "game/session/session_state.h"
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
    SessionState::Current().coins = Balance();
}

void CoinPurse::Credit(int32_t n) {
  // The sum needs 64 bits: 2147483600 + 100 gives 2147483700, which is then clamped to 2147483647.
  const int64_t sum = static_cast<int64_t>(Balance()) + n;
  // A balance at the top of the range stays there rather than wrapping into a debt.
  SessionState::Current().coins = static_cast<int32_t>(std::clamp<int64_t>(
      sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  PlayerPrefs::SetInt(kCoinKey, SessionState::Current().coins);
  Refresh();
}

bool CoinPurse::Debit(int32_t n) {
  // The mirror is brought up to date even when the debit is refused.
  SessionState::Current().coins = Balance();
  if (n < 0 || SessionState::Current().coins < n) return false;
  SessionState::Current().coins -= n;
  PlayerPrefs::SetInt(kCoinKey, SessionState::Current().coins);
  Refresh();
  return true;
}

}  // namespace Kavro
