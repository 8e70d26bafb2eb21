// WheelSpinLedger: the open spin of a prize wheel as the preference store keeps it, so that a
// spin that was paid for always ends with its prize, even when the game is killed in the middle
// of it. The wheels share it: only one of them turns at a time (they share one window).
//   "wheel_State"    0 no spin, 1 paid and not drawn yet, 2 drawn and not paid out yet
//   "wheel_Kind"     which wheel: 0 the lucky wheel (also when absent), 1 coasting, 2 roll
//   "wheel_Segment"  the drawn segment, its place in that wheel's table
//   "wheel_Coins"    the coins it pays (0 for nothing, or in place of a rare item none is left of)
//   "wheel_Item"     the rare item it gives (its shop position), or -1
// Each step is one commit: the key or the coins taken with state 1; the draw with state 2; the
// prize credited with state 0. A game that starts with a spin still open finishes it (Resume):
// it draws if no draw was stored, then pays out, so a kill never loses a paid spin nor pays one
// twice. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "economy/reward_list.h"

namespace Kavro {

class WheelSpinLedger {
 public:
  static constexpr const char* kStateKey = "wheel_State";
  static constexpr const char* kSegmentKey = "wheel_Segment";
  static constexpr const char* kCoinsKey = "wheel_Coins";
  static constexpr const char* kItemKey = "wheel_Item";
  static constexpr const char* kKindKey = "wheel_Kind";
  enum State { kNone = 0, kPaid = 1, kDrawn = 2 };
  enum Kind { kLucky = 0, kCoasting = 1, kRoll = 2 };

  struct Spin {
    int state = kNone;
    int kind = kLucky;
    int segment = 0;
    int coins = 0;
    int item = -1;
  };

  static Spin Read();
  // Opens a spin of wheel `kind`: `pay` takes the key or the coins; it and state 1 land in one
  // commit. False, and nothing is stored, when `pay` refuses or a spin is already open.
  static bool Pay(Kind kind, const std::function<bool()>& pay);
  // The drawn prize of the open spin.
  static void Draw(int segment, int coins, int item);
  // Pays the drawn prize out and closes the spin, in one commit; the result says what came.
  struct Payout {
    bool paid = false;  // a spin was settled
    int coins = 0;
    bool item = false;
    WheelSegment::Prize kind = WheelSegment::Prize::coins;
    std::string itemName;
  };
  static Payout Settle(const RewardLists& lists);

  // The prize table of wheel `kind`.
  static const std::vector<WheelSegment>& Segments(const RewardLists& lists, int kind);
  // What the prize of `segment` is with the rare items on show (-1: none left of that kind).
  static Spin PrizeOf(const std::vector<WheelSegment>& segments, int segment, int carOnShow,
                      int ballOnShow);
};

}  // namespace Kavro
