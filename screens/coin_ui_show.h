// CoinUIShow: the coin and gem counters of the play canvas and its shop, and the win panel's coin
// figures. The counts live in the preference store ("CoinNuber", "GemNuber"); every operation that
// changes them calls UpdateUI afterwards, which re-reads the store. A changed balance counts from
// the figure on show to the new one over kCountSeconds, up for a credit and down for a purchase,
// so the player sees the coins arrive or go; it always ends on the stored figure, and a change
// during a count starts the next count from where the labels are. SharedText holds a text
// for other code to write into; Spinner spins its object at a fixed rate.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/single_instance.h"
#include "engine/ui/graphic.h"

namespace Kavro {

class CoinUIShow : public engine::Component {
  KAVRO_COMPONENT(CoinUIShow)
 public:
  // The live CoinUIShow, found by type: one by the game's design.
  static constexpr engine::SingleInstance<CoinUIShow> Instance{};

  engine::Ref<engine::Text> coin_UI, gem_UI, shopCoin_UI, shopGem_UI;
  std::vector<engine::Ref<engine::Image>> type_TypeShop;  // the shop's three tab images
  engine::Ref<engine::Text> win_UI, winADS_UI;

  void Fields(engine::FieldIO& io) override;
  // Makes both keys (0) on a first launch, then reads and shows them.
  void Awake() override;

  static constexpr float kCountSeconds = 0.6f;

  void UpdateUI();
  void Update() override;
  // The coin figure the labels show now (while counting, it lags the stored balance).
  int64_t shownCoins() const { return shown_; }
  // Highlights shop tab `nub` (0..2) and clears the two others; other values change nothing.
  void SetMyShop(int nub);
  // The win panel's figures as the truck wrote them.
  void ShowWinCoins(const std::string& coins, const std::string& adsCoins);

 private:
  void ShowCoins(int64_t coins);
  int64_t shown_ = -1;  // -1: nothing shown yet
  int64_t countFrom_ = 0, countTo_ = 0;
  float counted_ = -1;  // seconds into the count; negative: not counting
};

class SharedText : public engine::Component {
  KAVRO_COMPONENT(SharedText)
 public:
  engine::Ref<engine::Text> Text;

  void Fields(engine::FieldIO& io) override { io("Text", Text); }
};

class Spinner : public engine::Component {
  KAVRO_COMPONENT(Spinner)
 public:
  engine::Vec3 RotationSpeed;  // degrees per second about x, y and z

  void Fields(engine::FieldIO& io) override {
    io("RotationSpeed", RotationSpeed, engine::Range{-36000.0f, 36000.0f});
  }
  void Update() override;
};

}  // namespace Kavro
