#include "screens/level_award.h"

#include <cstdint>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "game/records/coin_amount.h"
#include "screens/coin_purse.h"

namespace Kavro {

using engine::PlayerPrefs;

// The products stay in single precision, so ordinary figures are the ones the game always paid;
// a product too large for a float is infinite, and CoinsFromAward clamps it.
int LevelAward::Coins(int bonusBalls, float vehicleReward) {
  return CoinsFromAward(vehicleReward *
                        static_cast<float>(int64_t{bonusBalls} * kCoinsPerBonusBall));
}

int LevelAward::VideoCoins(int bonusBalls, float vehicleReward, int degree) {
  return CoinsFromAward(vehicleReward *
                        static_cast<float>(int64_t{bonusBalls} * kCoinsPerBonusBall) *
                        static_cast<float>(degree));
}

int LevelAward::Owed() {
  return PlayerPrefs::HasKey(kOwedKey) ? PlayerPrefs::GetInt(kOwedKey, 0) : 0;
}

void LevelAward::Commit(int level, int coins) {
  PlayerPrefs::Batch batch;
  PayOwed();
  PlayerPrefs::SetInt(kOwedKey, coins);
  PlayerPrefs::SetInt(kOwedLevelKey, level);
}

bool LevelAward::PayOwedAs(int coins) {
  if (!PlayerPrefs::HasKey(kOwedKey)) return false;
  PlayerPrefs::Batch batch;
  const int level = PlayerPrefs::GetInt(kOwedLevelKey, 0);
  if (coins > 0) CoinPurse::Credit(coins);
  PlayerPrefs::DeleteKey(kOwedKey);
  PlayerPrefs::DeleteKey(kOwedLevelKey);
  engine::Log::Info("[LevelAward] level {} paid {} coins", level, coins);
  return true;
}

int LevelAward::PayOwed() {
  const int owed = Owed();
  return PayOwedAs(owed) ? owed : 0;
}

}  // namespace Kavro
