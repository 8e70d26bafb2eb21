#include "economy/shop_feedback.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "economy/ball_commodity.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "game/level/level_sounds.h"
#include "modes/sand_ball/sand_ball.h"
#include "screens/coin_purse.h"
#include "screens/message_box.h"

namespace Kavro {

void PriceShake::Restart() {
  auto* rect = gameObject().GetComponent<engine::RectTransform>();
  if (!rect) return;
  if (!shaking_) restX_ = rect->anchoredPosition.x;
  shaking_ = true;
  left_ = kSeconds;
}

void PriceShake::Update() {
  if (!shaking_) return;
  auto* rect = gameObject().GetComponent<engine::RectTransform>();
  if (!rect) return;
  left_ -= engine::Time::unscaledDeltaTime();
  if (left_ <= 0) {
    shaking_ = false;
    rect->anchoredPosition.x = restX_;
    return;
  }
  // A damped wobble: five swings that die away over the shake.
  const float t = kSeconds - left_;
  rect->anchoredPosition.x =
      restX_ + 14.0f * (left_ / kSeconds) * std::sin(t * 2.0f * 3.14159265f * 12.5f);
}

namespace shop_feedback {

void Bought(const engine::Component& entry) {
  level_sounds::Play(level_sounds::kCoin, entry.transform().position());
}

void Refused(engine::Text* priceUI, int price) {
  const int short_by = price - CoinPurse::Balance();
  const std::string why = short_by > 0
                              ? fmt::format("{}: {} more needed", kNotEnoughCoins, short_by)
                              : std::string("This item cannot be bought yet");
  engine::Log::Info("[Shop] {}", why);
  if (pqutil::MessageBox* box = pqutil::MessageBox::Singleton()) box->Show(why);
  if (!priceUI) return;
  auto* shake = priceUI->gameObject().GetComponent<PriceShake>();
  if (!shake) shake = priceUI->gameObject().AddComponent<PriceShake>();
  shake->Restart();
}

// Only the colour changes: a ball's mesh, size and collider stay as the level made them, so a
// purchase mid-play moves nothing. The material is picked by the ball's id, not the level's
// random source, which a recorded run replays.
void DressBallsInPlay(BallCommodity& skin) {
  if (skin.nowMat.empty()) return;
  for (SandBall* ball : engine::Engine::Get().FindObjectsOfType<SandBall>()) {
    ball->ballMat = skin.nowMat[ball->gameObject().id() % skin.nowMat.size()];
    if (ball->gameObject().CompareTag("SANDBALL")) ball->GiveColour();
  }
}

}  // namespace shop_feedback
}  // namespace Kavro
