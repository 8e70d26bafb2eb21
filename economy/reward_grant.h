// RewardGrant: the claim handlers of the daily and timed rewards and the prizes of the wheel, as
// one set of grants. Every grant goes through the coin purse (credits saturate at the cap) or
// through the shop entry it makes owned, and is meant to run inside the caller's
// PlayerPrefs::Batch, together with the stored state that says it was given.
//
// An item prize makes a shop entry owned as if bought for nothing (a vehicle also becomes the
// current one). An entry already owned is never bought again (that would switch a ball skin off):
// the record's fallback coins are paid instead. The texts are the game's own: "You got New {0}!"
// for an item, "You got {0} {1}!" for coins, "You got {0}!" for a coin record of nothing.
//
// Daily claims (day 1..7): from day `bonusBallFromDay` on, the ball at `bonusBall` is also given
// when not yet owned; a ball claim at level 40 or later sends "Active_User". A timed claim gives
// its record the same way (an item is given, not only named).
#pragma once

#include <string>

#include "economy/reward_list.h"
#include "engine/ui/graphic.h"

namespace Kavro {

class RewardGrant {
 public:
  enum class Item { ball, vehicle };

  struct Result {
    std::string text;
    int coins = 0;      // coins credited
    bool item = false;  // an item became owned
  };

  // Makes the shop entry at position `n` owned; false when there is no such entry or it is owned.
  static bool GiveItem(Item kind, int n);
  static bool Owns(Item kind, int n);
  // The item's picture as its shop entry shows it (the entry's "Picture"), or null.
  static const engine::Image* Picture(Item kind, int n);
  // A record's picture: an item's from the shop, else null (the record's sprite is used).
  static const engine::Image* Picture(const RewardRecord& record);
  // The shop's name for the item, or "" when there is none.
  static std::string ItemName(Item kind, int n);

  static Result Give(const RewardRecord& record);
  static Result Daily(int day, const RewardRecord& record, const RewardLists& lists);
  static Result Timed(const RewardRecord& record) { return Give(record); }
  // Coins credited with the coin sound and the counting balance.
  static bool Credit(int coins);
};

}  // namespace Kavro
