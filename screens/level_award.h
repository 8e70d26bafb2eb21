// LevelAward: the coins a won sand-ball level pays, the one figure the truck, the win panel and
// the purse all use, and the reward owed from a win until it is paid.
//
// The award is trunc(vehicle reward x (bonus balls x 8)) in single precision; the coins video
// pays trunc(vehicle reward x (bonus balls x 8) x degree). Both are clamped into the coin range.
//
// Owed reward: the win commits the award in the same store transaction that stores the level as
// won, so a kill at the win panel loses neither. Next (or the coins video, with its own figure)
// pays it and clears it in one transaction; whatever is still owed when a play screen starts (the
// game was killed or left at the win panel) is paid then. Each owed award is paid exactly once.
// Main thread only.
#pragma once

namespace Kavro {

struct LevelAward {
  static constexpr int kCoinsPerBonusBall = 8;
  // The preferences of the owed award: its coins, and the level that earned it.
  static constexpr const char* kOwedKey = "level_reward_owed";
  static constexpr const char* kOwedLevelKey = "level_reward_owed_level";

  static int Coins(int bonusBalls, float vehicleReward);
  static int VideoCoins(int bonusBalls, float vehicleReward, int degree);

  // Stores `coins` as owed for `level`; call inside the win's store batch. An award still owed
  // from an earlier win is paid first, so none is overwritten.
  static void Commit(int level, int coins);
  static int Owed();
  // Pays `coins` in place of what is owed and clears it, in one transaction; nothing (false) when
  // nothing is owed.
  static bool PayOwedAs(int coins);
  // Pays what is owed, if anything; the coins paid.
  static int PayOwed();
};

}  // namespace Kavro
