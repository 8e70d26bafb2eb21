// CarCommodity: one vehicle entry of the shop. Exactly one owned vehicle is current: its model
// (a copy of `prefabs_Car`) sits on the level's truck and its `car_Reward` is the session's reward
// factor for the coins paid at the level end. The game start refreshes every entry from the
// preference store (ResetFromStore), which puts the current vehicle on the truck; the entry's
// button buys it or makes an owned one current (BuyTheCar); its video button asks the HUD for a
// rewarded video (AdsGetCar).
//
// Stored per item number n (ints): "CarState"+n owned, "CarStar"+n current, "needADSCountCar"+n
// videos still to watch. Item 0 is owned and current at first start.
//
// With "fromCatalogue" (the default) the entry takes its price, videos, rarity, multiplier and
// model template from the shop catalogue's vehicle number `myCount` when it wakes.
//
// Scene fields: "car_Reward", "needADSCount", "is_Rare", "myCount", "prefabs_Car" (a template),
// "findStar", "car_State", "price", "priceUI" (Text), "buy_Sprite", "finish_Sprite",
// "fromCatalogue". Button messages: "BuyTheCar", "AdsGetCar".
#pragma once

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "game/level/level_links.h"
#include "game/ports/play_canvas.h"
#include "game/ports/shop_items.h"

namespace Kavro {

class CarCommodity : public CarShopItemLink, public VideoUnlockItem {
  KAVRO_COMPONENT(CarCommodity)
 public:
  float car_Reward = 1.0f;
  int needADSCount = 0;
  bool is_Rare = false;
  int myCount = 0;
  engine::Ref<engine::GameObject> prefabs_Car;  // a template
  std::string modelName;                        // template name, when prefabs_Car is not set
  int switchedOn = 0;                           // 1: current
  int ownership = 0;                            // 1: owned
  int price = 0;  // coins; 1 and negative prices are not sold for coins
  engine::Ref<engine::Text> priceUI;
  std::shared_ptr<engine::Sprite> buy_Sprite, finish_Sprite;
  bool fromCatalogue = true;
  std::string carName;  // from the catalogue

  static std::string StateKey(int n) { return "CarState" + std::to_string(n); }
  static std::string StarKey(int n) { return "CarStar" + std::to_string(n); }
  static std::string AdsKey(int n) { return "needADSCountCar" + std::to_string(n); }

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  bool OnMessage(std::string_view name, const engine::MessageArg& arg) override;

  void ResetFromStore() override;
  void BuyTheCar();
  void AdsGetCar();
  void VideoFinished(bool result) override;
  // The last missing video bought the entry.
  void Unlock() { BuyTheCar(); }
  static constexpr const char* kUnlockedEvent = "Get_Car";
  static constexpr const char* kWatchedEvent = "Re_Ads_watch";

  bool owned() const { return ownership != 0; }

 private:
  engine::Ref<PlayCanvas> hud_;  // looked up once
  PlayCanvas* Hud();
  void ApplyCatalogue();
  void Install();
  void MakeCurrent();
};

}  // namespace Kavro
