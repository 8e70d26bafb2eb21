// What the player sees and hears when a shop entry is tapped: a purchase sounds coins (the coin
// display counts the balance down, CoinUIShow), a refused one says why on screen and shakes the
// price, and a bought ball skin goes onto the sand balls already in play.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/graphic.h"

namespace Kavro {

class BallCommodity;

// Shakes a price text sideways for a moment, then puts it back where it was.
class PriceShake : public engine::Component {
  KAVRO_COMPONENT(PriceShake)
 public:
  static constexpr float kSeconds = 0.4f;
  void Restart();
  void Update() override;

 private:
  float left_ = 0;
  float restX_ = 0;
  bool shaking_ = false;
};

namespace shop_feedback {

inline constexpr const char* kNotEnoughCoins = "Not enough coins";

// The purchase went through.
void Bought(const engine::Component& entry);
// The purchase of `price` was refused: the balance falls short (or the entry cannot be bought).
void Refused(engine::Text* priceUI, int price);
// The skin `skin` is worn by every sand ball in play now, not only by balls made later.
void DressBallsInPlay(BallCommodity& skin);

}  // namespace shop_feedback
}  // namespace Kavro
