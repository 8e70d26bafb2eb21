/*
 * Carries one prize-wheel spin through the preference store. Pay moves it from kNone to kPaid,
 * Draw stores the prize and moves it to kDrawn, and Settle hands the prize out and returns it to
 * kNone. PrizeOf touches no storage: it works out the values that Draw can then store. Pay, Draw
 * and Settle each write under a PlayerPrefs::Batch, so a state changes together with what it
 * stands for.
 */
#include "economy/wheel_spin_ledger.h"

#include <algorithm>

#include "economy/reward_grant.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"

namespace Kavro {

using engine::PlayerPrefs;

WheelSpinLedger::Spin WheelSpinLedger::Read() {
  Spin s;
  s.state = PlayerPrefs::GetInt(kStateKey, kNone);
  s.kind = PlayerPrefs::GetInt(kKindKey, kLucky);
  s.segment = PlayerPrefs::GetInt(kSegmentKey, 0);
  s.coins = PlayerPrefs::GetInt(kCoinsKey, 0);
  // The fallback is -1 because 0 is a valid shop position, which Settle would try to give.
  s.item = PlayerPrefs::GetInt(kItemKey, -1);
  return s;
}

bool WheelSpinLedger::Pay(Kind kind, const std::function<bool()>& pay) {
  // Tested before `pay` runs, so asking for a second spin takes no key or coins.
  if (Read().state != kNone) return false;
  // Opened ahead of `pay`, so that what it takes and the new state belong to the same batch.
  PlayerPrefs::Batch spin;
  if (!pay()) return false;
  PlayerPrefs::SetInt(kKindKey, kind);
  PlayerPrefs::SetInt(kStateKey, kPaid);
  return true;
}

const std::vector<WheelSegment>& WheelSpinLedger::Segments(const RewardLists& lists, int kind) {
  return kind == kRoll ? lists.rollSegments : lists.segments;
}

void WheelSpinLedger::Draw(int segment, int coins, int item) {
  PlayerPrefs::Batch draw;
  PlayerPrefs::SetInt(kSegmentKey, segment);
  PlayerPrefs::SetInt(kCoinsKey, coins);
  PlayerPrefs::SetInt(kItemKey, item);
  PlayerPrefs::SetInt(kStateKey, kDrawn);
}

WheelSpinLedger::Spin WheelSpinLedger::PrizeOf(const std::vector<WheelSegment>& segments,
                                               int segment, int carOnShow, int ballOnShow) {
  Spin s;
  s.state = kDrawn;
  // `segments` must not be empty, or the upper bound would be -1. With 8 segments, 9 becomes 7.
  s.segment = std::clamp(segment, 0, static_cast<int>(segments.size()) - 1);
  const WheelSegment& seg = segments[static_cast<size_t>(s.segment)];
  s.coins = seg.coins;
  const int item = seg.prize == WheelSegment::Prize::vehicle ? carOnShow
                   : seg.prize == WheelSegment::Prize::ball  ? ballOnShow
                                                             : -1;
  // A rare item replaces the coins: a vehicle segment with carOnShow 4 gives item 4 and 0 coins,
  // while -1 leaves item -1 and the segment's own coins.
  if (item >= 0) {
    s.item = item;
    s.coins = 0;
  }
  return s;
}

WheelSpinLedger::Payout WheelSpinLedger::Settle(const RewardLists& lists) {
  const Spin s = Read();
  Payout out;
  const std::vector<WheelSegment>& segments = Segments(lists, s.kind);
  // `paid` is still false here, and a spin that is paid but not drawn stays open.
  if (s.state != kDrawn || segments.empty()) return out;
  // The stored number is clamped again because it may not fit the table passed in now.
  const int segment = std::clamp(s.segment, 0, static_cast<int>(segments.size()) - 1);
  const WheelSegment& seg = segments[static_cast<size_t>(segment)];
  out.kind = seg.prize;
  PlayerPrefs::Batch payout;
  int coins = std::max(0, s.coins);
  if (s.item >= 0 && seg.prize != WheelSegment::Prize::coins) {
    const auto kind = seg.prize == WheelSegment::Prize::ball ? RewardGrant::Item::ball
                                                             : RewardGrant::Item::vehicle;
    out.item = RewardGrant::GiveItem(kind, s.item);
    out.itemName = RewardGrant::ItemName(kind, s.item);
    // Owned since the draw (or gone from the shop): what the segment pays without one.
    if (!out.item) coins = seg.coins;
  }
  if (coins > 0 && RewardGrant::Credit(coins)) out.coins = coins;
  // Closed in the batch that grants the prize, so a second Settle finds nothing to pay.
  PlayerPrefs::SetInt(kStateKey, kNone);
  out.paid = true;
  static constexpr const char* kNames[] = {"LuckyTurntable", "TurntableRdm", "NewLuckyRoll"};
  engine::Log::Info("[{}] spin settled: segment {}, {} coins{}", kNames[std::clamp(s.kind, 0, 2)],
                    segment, out.coins, out.item ? ", " + out.itemName : std::string());
  return out;
}

}  // namespace Kavro
