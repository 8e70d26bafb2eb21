// RewardLists: what the daily calendar, the timed reward and the lucky wheel give, read from
// "rewards/reward_lists.json" under the asset folder (format "kavro-reward-lists", version 1):
//
//   {"format": "kavro-reward-lists", "version": 1,
//    "daily": {"days": [{"unit": "Coins", "reward": 100, "sprite": "ui/coin_gold"}, ...7],
//              "bonusBallFromDay": 3, "bonusBall": 14},
//    "timed": {"intervalMinutes": 240, "rewards": [{"unit": "Coins", "reward": 50}, ...]},
//    "wheel": {"spinCoins": 1000, "segments": [{"prize": "vehicle", "share": 1,
//              "restFrom": 3, "restTo": 41, "coins": 1000}, ...8]},
//    "coastingWheel": {"spinCoins": 10000},
//    "roll": {"segments": [{"slot": 6, "share": 2, "coins": 10000,
//              "line": "恭喜你获得10000金币"}, ...6]}}
//
// A reward record's unit is "Ball" (a ball skin: `reward` is its position in the shop), "Car" (a
// vehicle, likewise) or any other word, which makes it a coin reward of `reward` coins.
// `fallbackCoins` is paid instead of an item the player already owns. A wheel segment's prize is
// "coins" (`coins`, 0 for nothing), "ball" or "vehicle" (a rare one not yet owned, else `coins`);
// `share` is its percentage (the eight add up to 100) and restFrom..restTo the angles, inside its
// 45-degree sector, the wheel may come to rest at. The coasting wheel pays from the same eight
// segments (no rare items: those pay their coins) and costs a key or its own spin price. The
// roll's six segments pay coins only; `slot` (1..6) is where on its face the segment sits (it
// rests under the pointer after the face has turned 60 x slot degrees clockwise) and `line` the
// text its log keeps. "coastingWheel" and "roll" may be left out: that wheel is then not offered.
// Any problem throws engine::LoadError naming
// the file and the field ("daily.days[3].reward").
#pragma once

#include <string>
#include <vector>

#include "engine/core/fields.h"

namespace engine {
class Resources;
}

namespace Kavro {

struct RewardRecord {
  std::string unit;  // "Ball", "Car", or the word for coins
  int reward = 0;    // coins, or the item's shop position
  std::string sprite;
  int fallbackCoins = 0;

  bool isBall() const { return unit == "Ball"; }
  bool isCar() const { return unit == "Car"; }
  bool isCoins() const { return !isBall() && !isCar(); }
};

struct WheelSegment {
  enum class Prize { coins, ball, vehicle };
  Prize prize = Prize::coins;
  int coins = 0;  // the coin prize, or what a rare prize pays when no rare item is left
  float share = 0;
  float restFrom = 0, restTo = 0;  // degrees
  int slot = 0;                    // the roll's face position, 1..6
  std::string line;                // the roll's log text
};

struct RewardLists {
  static constexpr const char* kResource = "rewards/reward_lists.json";
  static constexpr int kVersion = 1;
  static constexpr int kDays = 7;
  static constexpr int kSegments = 8;
  static constexpr float kSegmentDegrees = 360.0f / kSegments;
  static constexpr int kRollSegments = 6;
  static constexpr float kRollDegrees = 360.0f / kRollSegments;

  std::vector<RewardRecord> days;
  int bonusBallFromDay = 0;  // 0: none
  int bonusBall = -1;
  int timedIntervalMinutes = 240;
  std::vector<RewardRecord> timed;
  int spinCoins = 1000;
  std::vector<WheelSegment> segments;
  int coastingSpinCoins = 0;  // 0: no coasting wheel
  std::vector<WheelSegment> rollSegments;

  static RewardLists Parse(const engine::Json& json, const std::string& file);
  // The lists of the running engine's assets, loaded on first use; null (after one logged
  // error naming the file and field) when they cannot be read.
  static const RewardLists* Current();
};

}  // namespace Kavro
