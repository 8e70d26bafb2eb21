/*
 * Runs a vehicle's shop entry and puts the chosen vehicle on the truck. Awake takes the
 * catalogue's figures, ResetFromStore applies the stored state, and BuyTheCar buys the entry or
 * selects it. MakeCurrent moves the switch from the old vehicle to this one and saves both, then
 * leaves the model and the reward to Install. The entries know of each other only through the
 * shelf, which holds the current vehicle and its model.
 */
#include "economy/car_commodity.h"

#include "economy/shop_feedback.h"

#include <fmt/format.h>

#include <algorithm>

#include "economy/shop_catalogue.h"
#include "economy/shop_entry_view.h"
#include "economy/shop_shelf.h"
#include "economy/shop_unlock.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "game/game_manager.h"
#include "game/session/session_state.h"
#include "modes/sand_ball/truck.h"
#include "platform/core/application_manager.h"
#include "screens/coin_purse.h"

namespace Kavro {

using engine::PlayerPrefs;

void CarCommodity::Fields(engine::FieldIO& io) {
  io("car_Reward", car_Reward, ShopCatalogue::kRewardRange)("needADSCount", needADSCount,
                                                            ShopCatalogue::kVideoCountRange);
  io("is_Rare", is_Rare)("myCount", myCount, ShopCatalogue::kOwnedCountRange);
  io("prefabs_Car", prefabs_Car)("findStar", switchedOn)("car_State", ownership);
  io("price", price, ShopCatalogue::kPriceRange)("priceUI", priceUI)("buy_Sprite", buy_Sprite);
  io("finish_Sprite", finish_Sprite)("fromCatalogue", fromCatalogue);
}

void CarCommodity::Awake() {
  if (fromCatalogue) ApplyCatalogue();
}

// Only the model's name is taken here; the template is loaded in Install, so a bad name shows up
// when the vehicle is put on the truck and not at wake-up.
void CarCommodity::ApplyCatalogue() {
  const ShopCatalogue* catalogue = ShopCatalogue::Current();
  if (!catalogue || myCount < 0 || myCount >= static_cast<int>(catalogue->vehicles.size())) {
    if (catalogue)
      engine::Log::Error("[CarCommodity] {}: vehicles[{}]: no such vehicle (entry {})",
                         ShopCatalogue::kResource, myCount, gameObject().path());
    // BuyTheCar refuses a negative price, so an entry without a catalogue record cannot be bought
    // with coins.
    price = -1;
    return;
  }
  const VehicleRecord& r = catalogue->vehicles[static_cast<size_t>(myCount)];
  carName = r.name;
  price = r.price;
  needADSCount = r.needADSCount;
  is_Rare = r.is_Rare;
  car_Reward = r.car_Reward;
  modelName = r.model;
}

PlayCanvas* CarCommodity::Hud() {
  return shop_unlock::Hud(gameObject(), hud_);
}

void CarCommodity::OnEnable() {
  if (switchedOn == 1) shop_view::SetMark(gameObject(), true);
}

void CarCommodity::OnDisable() {
  shop_view::SetMark(gameObject(), false);
}

bool CarCommodity::OnMessage(std::string_view name, const engine::MessageArg&) {
  if (name == "BuyTheCar") {
    BuyTheCar();
    return true;
  }
  if (name == "AdsGetCar") {
    AdsGetCar();
    return true;
  }
  return false;
}

// Sets the shelf, the model and the reward, but neither switchedOn nor the store; the callers see
// to those. It overwrites currentVehicle, so the previous one must be read before this call.
void CarCommodity::Install() {
  auto& eng = engine::Engine::Get();
  ShopShelf* shelf = ShopShelf::For(*this);
  if (shelf) shelf->currentVehicle = this;
  // One model on the truck at a time, also when the store names two current vehicles.
  if (auto* old = shelf ? shelf->vehicleModel.get() : nullptr) eng.DestroyImmediate(old);
  engine::GameObject* made = nullptr;
  const engine::GameObject* model = prefabs_Car.get();
  if (!model && !modelName.empty()) model = eng.resources().LoadTemplate(modelName);
  if (auto* truck = Truck::InScene(); truck && model)
    made = eng.Instantiate(*model, &truck->transform());
  else if (!model)
    engine::Log::Error("[CarCommodity] vehicle {}: no model template \"{}\"", myCount, modelName);
  // Stored even when null, so the shelf does not go on naming the model destroyed above. A level
  // without a truck gets here with no model and no error; a missing template is logged.
  if (shelf) shelf->vehicleModel = made;
  // Set whether or not a model was made, so the reward factor also holds in a scene without a
  // truck.
  SessionState::Current().vehicleReward = car_Reward;
}

void CarCommodity::ResetFromStore() {
  Hud();
  const int n = myCount;
  // The reward label is expected on the last child, and a child without a Text is left alone. A
  // car_Reward of 1.5 reads "Reward x1.5".
  const int last = transform().childCount() - 1;
  if (last >= 0)
    if (auto* label = transform().GetChild(last)->gameObject().GetComponent<engine::Text>())
      label->text = fmt::format("Reward x{}", car_Reward);

  shop_view::LoadStoredState(StateKey(n), AdsKey(n), n == 0, ownership, needADSCount);
  if (!owned() && is_Rare)
    if (auto* shelf = ShopShelf::For(*this)) {
      auto& rare = shelf->myAllCarRare;
      if (std::find(rare.begin(), rare.end(), this) == rare.end()) rare.emplace_back(this);
    }
  shop_view::ShowLock(gameObject(), owned(), {is_Rare, needADSCount, "", price}, priceUI.get(),
                      buy_Sprite, finish_Sprite);

  if (PlayerPrefs::HasKey(StarKey(n))) {
    switchedOn = PlayerPrefs::GetInt(StarKey(n), 0);
    // Install is enough here, as the store already names this vehicle. If two entries are stored
    // as current, the one refreshed last leaves its model and reward in force.
    if (switchedOn == 1) Install();
  } else {
    if (n == 0) {
      switchedOn = 1;
      Install();
    }
    // Once the key exists, later refreshes follow the stored value, and item 0 is no longer made
    // current by default.
    PlayerPrefs::SetInt(StarKey(n), switchedOn);
  }
  shop_view::SetMark(gameObject(), switchedOn == 1);
}

void CarCommodity::MakeCurrent() {
  const ShopShelf* shelf = ShopShelf::For(*this);
  // Must run before Install, which puts this entry in currentVehicle. The old entry's switch is
  // cleared in memory, in the store and on screen, or it would come back as current at the next
  // refresh. Choosing the vehicle that is already current skips this and just rebuilds its model.
  if (auto* old = shelf ? shelf->currentVehicle.get() : nullptr;
      old && old != this && old->switchedOn == 1) {
    old->switchedOn = 0;
    PlayerPrefs::SetInt(StarKey(old->myCount), 0);
    shop_view::SetMark(old->gameObject(), false);
  }
  switchedOn = 1;
  PlayerPrefs::SetInt(StarKey(myCount), 1);
  shop_view::SetMark(gameObject(), true);
  Install();
}

void CarCommodity::BuyTheCar() {
  // The coins paid, the ownership and the switch from the old vehicle to this one reach the
  // store together or not at all.
  PlayerPrefs::Batch purchase;
  Hud();
  if (owned()) {
    // An owned vehicle with videos still to watch cannot be selected. Otherwise a press only ever
    // selects: a vehicle is switched off by choosing another.
    if (needADSCount != 0) return;
    MakeCurrent();
    return;
  }
  if (needADSCount > 0) return;
  // The tests run left to right, so a price of 1 or below zero is refused before Debit can take
  // coins.
  if (price == 1 || price < 0 || !CoinPurse::Debit(price)) {
    engine::Log::Info("没金币了");
    shop_feedback::Refused(priceUI.get(), price);
    return;
  }
  shop_feedback::Bought(*this);
  shop_unlock::Event("BuyTheCar");
  // MakeCurrent does not look at ownership, so it can run before the flag is set; the batch holds
  // its writes together with those below.
  MakeCurrent();
  ownership = 1;
  PlayerPrefs::SetInt(StateKey(myCount), ownership);
  PlayerPrefs::SetInt(StarKey(myCount), switchedOn);
  engine::Log::Info("[CarCommodity] bought vehicle {} ({}) for {} coins", myCount, carName, price);
  // Undoes the listing made in ResetFromStore, since the shelf's rare list is for vehicles not yet
  // owned.
  if (is_Rare)
    if (auto* shelf = ShopShelf::For(*this)) std::erase(shelf->myAllCarRare, this);
  shop_view::ShowBought(gameObject(), finish_Sprite, priceUI.get());
}

void CarCommodity::AdsGetCar() {
  shop_ads::AdsGetCar(Hud(), *this);
}

void CarCommodity::VideoFinished(bool result) {
  shop_unlock::VideoFinished(*this, result);
}

}  // namespace Kavro
