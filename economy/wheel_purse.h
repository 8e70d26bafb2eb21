// WheelPurse: what the three prize wheels share around a spin: whether one may start now, paying
// for it with a key or with coins (each through the key and coin rules, in the same commit as the
// spin's opening in WheelSpinLedger), the draws' random source, and finishing a spin that an
// earlier game left open.
//
// A refusal changes nothing and comes with the reason the page shows; the log keeps the game's
// lines ("抽奖机会不足" for no key, "抽奖金币不够" for too few coins).
#pragma once

#include <string>
#include <vector>

#include "economy/reward_list.h"
#include "economy/wheel_spin_ledger.h"
#include "engine/core/random.h"

namespace Kavro {

class WheelPurse {
 public:
  // Why no spin may start now, or "" when one may: the prize tables are missing, or the save is
  // failing (a spin must be stored before it turns).
  static std::string NotReady();
  // Opens a spin of wheel `kind` for `coins`, or for one key when `coins` is 0: "" when it is
  // paid for, else why not (the wheel is `turning`, NotReady, or the payment refused).
  static std::string OpenSpin(WheelSpinLedger::Kind kind, bool turning, int coins);
  // Opens a spin of `kind` for one key (a free key first). False, with `why` set, when there is
  // none or a spin is already open.
  static bool PayWithKey(WheelSpinLedger::Kind kind, std::string& why);
  // Opens a spin of `kind` for `price` coins. False, with `why` set, when the balance is short.
  static bool PayWithCoins(WheelSpinLedger::Kind kind, int price, std::string& why);

  // A wheel's draws: the engine's source, which every launch seeds alike so that digs replay,
  // mixed with the wall clock's second, so that no launch's first spin can be foreseen.
  static engine::Random FreshDraws();
  // The roll's draw: an integer in 0..99 against the running total of its shares, so share k
  // takes exactly share[k] of the hundred values.
  static int DrawRoll(const std::vector<WheelSegment>& segments, engine::Random& rnd);

  // A rare item to show from one of the shop's rare lists: its place in the list, -1 if empty.
  template <class List>
  static int PickOnShow(const List& list, engine::Random& rnd) {
    return list.empty() ? -1 : rnd.Range(0, static_cast<int>(list.size()));
  }
  // The shop position of the rare item at `at` in the list, -1 for none.
  template <class List>
  static int ItemAt(const List& list, int at) {
    return at >= 0 && at < static_cast<int>(list.size()) && list[at] ? list[at]->myCount : -1;
  }

  // A spin left open by a game that ended mid-spin: drawn (with rare items picked as the lucky
  // wheel's page would) if it was not, then paid out. Nothing when no spin is open.
  static WheelSpinLedger::Payout FinishOpenSpin();
};

}  // namespace Kavro
