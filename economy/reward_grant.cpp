/*
 * Pays out reward records, either by making a shop entry owned or by adding coins to the purse.
 * Daily and Timed both end in Give, which tries the item first and turns to coins when GiveItem
 * reports false. The class keeps no state: each item call looks up the shop shelf again, and
 * without a shelf items count as neither given nor owned.
 */
#include "economy/reward_grant.h"

#include <fmt/format.h>

#include "economy/ball_commodity.h"
#include "economy/car_commodity.h"
#include "economy/shop_shelf.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "game/level/level_sounds.h"
#include "platform/core/application_manager.h"
#include "screens/coin_purse.h"

namespace Kavro {

namespace {

constexpr int kActiveUserLevel = 40;

// Clears the price and the video count, both on the entry and in the stored preference, before
// running the entry's own buy method, so that neither stands in the way. The result is read back
// from owned(), so a purchase that did not take effect is reported as false.
template <class Entry>
bool GiveEntry(Entry* entry, void (Entry::*buy)()) {
  if (!entry || entry->owned()) return false;
  entry->price = 0;
  entry->needADSCount = 0;
  engine::PlayerPrefs::SetInt(Entry::AdsKey(entry->myCount), 0);
  (entry->*buy)();
  return entry->owned();
}

}  // namespace

bool RewardGrant::GiveItem(Item kind, int n) {
  ShopShelf* shelf = ShopShelf::Instance.get();
  if (!shelf) return false;
  const bool given = kind == Item::ball ? GiveEntry(shelf->BallAt(n), &BallCommodity::BuyTheBall)
                                        : GiveEntry(shelf->CarAt(n), &CarCommodity::BuyTheCar);
  if (given)
    engine::Log::Info("[RewardGrant] {} {} ({}) given",
                      kind == Item::ball ? "ball skin" : "vehicle", n, ItemName(kind, n));
  return given;
}

const engine::Image* RewardGrant::Picture(Item kind, int n) {
  ShopShelf* shelf = ShopShelf::Instance.get();
  if (!shelf) return nullptr;
  engine::Component* entry = kind == Item::ball ? static_cast<engine::Component*>(shelf->BallAt(n))
                                                : static_cast<engine::Component*>(shelf->CarAt(n));
  if (!entry) return nullptr;
  std::vector<engine::Image*> images;
  entry->gameObject().GetComponentsInChildren(images, true);
  for (auto* image : images)
    if (image->gameObject().name() == "Picture") return image;
  return nullptr;
}

const engine::Image* RewardGrant::Picture(const RewardRecord& record) {
  if (record.isCoins()) return nullptr;
  return Picture(record.isBall() ? Item::ball : Item::vehicle, record.reward);
}

bool RewardGrant::Owns(Item kind, int n) {
  ShopShelf* shelf = ShopShelf::Instance.get();
  if (!shelf) return false;
  if (kind == Item::ball) {
    auto* b = shelf->BallAt(n);
    return b && b->owned();
  }
  auto* c = shelf->CarAt(n);
  return c && c->owned();
}

std::string RewardGrant::ItemName(Item kind, int n) {
  ShopShelf* shelf = ShopShelf::Instance.get();
  if (!shelf) return {};
  if (kind == Item::ball) {
    auto* b = shelf->BallAt(n);
    return b ? b->skinName : std::string();
  }
  auto* c = shelf->CarAt(n);
  return c ? c->carName : std::string();
}

bool RewardGrant::Credit(int coins) {
  // Zero and negative amounts never reach the purse, and the sound plays only after the purse has
  // accepted the credit.
  if (coins <= 0 || !CoinPurse::Credit(coins)) return false;
  level_sounds::Play(level_sounds::kCoin, engine::Vec3{});
  return true;
}

RewardGrant::Result RewardGrant::Give(const RewardRecord& record) {
  Result r;
  if (record.isBall() || record.isCar()) {
    const Item kind = record.isBall() ? Item::ball : Item::vehicle;
    // With fallbackCoins 500, a ball already owned yields "You got 500 Coins!" and coins = 500.
    // With fallbackCoins 0 only the unit is named, and coins 0 with item false tells the caller
    // that nothing was paid.
    if (GiveItem(kind, record.reward)) {
      r.item = true;
      r.text = fmt::format("You got New {}!", record.unit);
      return r;
    }
    // Owned already (or no such entry): its coins instead.
    if (record.fallbackCoins > 0 && Credit(record.fallbackCoins)) {
      r.coins = record.fallbackCoins;
      r.text = fmt::format("You got {} {}!", r.coins, "Coins");
    } else {
      r.text = fmt::format("You got {}!", record.unit);
    }
    return r;
  }
  if (record.reward > 0 && Credit(record.reward)) {
    r.coins = record.reward;
    r.text = fmt::format("You got {} {}!", record.reward, record.unit);
    engine::Log::Info("[RewardGrant] {} coins", record.reward);
  } else {
    r.text = fmt::format("You got {}!", record.unit);
  }
  return r;
}

RewardGrant::Result RewardGrant::Daily(int day, const RewardRecord& record,
                                       const RewardLists& lists) {
  // The bonus is given before the day's own record, and its outcome is not part of the returned
  // Result. With bonusBallFromDay 3, a claim on day 3 gives the ball; on days 4 to 7 GiveItem
  // finds it owned and changes nothing.
  if (lists.bonusBallFromDay > 0 && day >= lists.bonusBallFromDay && lists.bonusBall >= 0)
    GiveItem(Item::ball, lists.bonusBall);
  if (record.isBall() && engine::Engine::Get().activeScene().build_index >= kActiveUserLevel)
    pqutil::ApplicationManager::GameEvent("Active_User", "none", 1);
  return Give(record);
}

}  // namespace Kavro
