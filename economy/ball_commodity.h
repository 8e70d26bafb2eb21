// BallCommodity: one ball skin entry of the shop. The game start refreshes every entry from the
// preference store (ResetFromStore); the entry's button buys it, or switches an owned skin on and
// off (BuyTheBall); its video button asks the HUD for a rewarded video (AdsGetBall). Every
// switched-on skin stands in the HUD's list `switchedOnSkins`, from which each sand ball that wakes
// draws one and wears it (SetMyBall). At least one owned skin always stays switched on.
//
// Stored per item number n (ints): "BallState"+n owned, "BallStar"+n switched on,
// "needADSCount"+n videos still to watch. Items 0 to 2 are owned and switched on at first start.
//
// With "fromCatalogue" (the default) the entry takes its price, videos, unlock level, rarity and
// look from the shop catalogue's ball skin number `myCount` when it wakes.
//
// Scene fields: "needADSCount", "myCount", "finishLevel", "ifRdmQua", "nowMesh" (a mesh name),
// "nowMat" (material names), "nowScale", "is_Rare", "findStar", "car_State", "price",
// "priceUI" (Text), "buy_Sprite", "finish_Sprite", "fromCatalogue". Button messages:
// "BuyTheBall", "AdsGetBall".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "game/level/level_links.h"
#include "game/ports/play_canvas.h"
#include "game/ports/shop_items.h"

namespace Kavro {

class BallCommodity : public BallShopItemLink, public VideoUnlockItem {
  KAVRO_COMPONENT(BallCommodity)
 public:
  static constexpr int kLevelUnlockPrice = 1;
  static constexpr int kOwnedAtStart = 3;  // items 0 .. 2

  int needADSCount = 0;  // videos still to watch
  int myCount = 0;       // item number: suffix of the preference keys
  int finishLevel = 0;   // level that unlocks the item when price is 1
  bool ifRdmQua = false;
  std::shared_ptr<engine::Mesh> nowMesh;
  std::vector<std::shared_ptr<engine::Material>> nowMat;
  engine::Vec3 nowScale{1, 1, 1};
  bool is_Rare = false;
  int switchedOn = 0;  // 1: switched on
  int ownership = 0;   // 1: owned
  int price = 0;       // coins; 1 marks a level unlock; negative: not sold for coins
  engine::Ref<engine::Text> priceUI;
  std::shared_ptr<engine::Sprite> buy_Sprite, finish_Sprite;
  bool fromCatalogue = true;
  std::string skinName;  // from the catalogue

  static std::string StateKey(int n) { return "BallState" + std::to_string(n); }
  static std::string StarKey(int n) { return "BallStar" + std::to_string(n); }
  static std::string AdsKey(int n) { return "needADSCount" + std::to_string(n); }

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  bool OnMessage(std::string_view name, const engine::MessageArg& arg) override;

  void ResetFromStore() override;
  void BuyTheBall();
  void SetMyBall(engine::GameObject& ball) override;
  // The video button: asks the HUD for a rewarded video.
  void AdsGetBall();
  void VideoFinished(bool result) override;
  // The last missing video bought the entry.
  void Unlock() { BuyTheBall(); }
  static constexpr const char* kUnlockedEvent = "Get_Ball";
  static constexpr const char* kWatchedEvent = nullptr;

  bool owned() const { return ownership != 0; }
  // How often this entry stands in the HUD's switched-on list.
  int timesInList() const;

 private:
  engine::Ref<PlayCanvas> hud_;  // looked up once
  PlayCanvas* Hud();
  void ApplyCatalogue();
  void SwitchOn();
};

}  // namespace Kavro
