// BasketScript: a basket a ball of its colour has to reach, on the layer "basket_ball". It does
// no scoring (the ball decides whether it rests in its basket, BallScript); it only knows its
// colour through its BallItem and answers a touch of a ball of that colour with a sound and a
// flash of its glow: at most one every 0.5 s, rising in 0.08 s to (176, 240, 192) and falling
// back to its own glow in 0.3 s. A new touch restarts the flash from the basket's own glow.
//
// Its frame wears its ball's colour, so a player sees which ball belongs where.
//
// Scene fields: "rend" (the object whose renderer carries the glow colour "_EmissionColor";
// its "_Color" follows the glow too, so the flash shows on every renderer); "materials" (material
// names, one per BallColor, as the ball has them) and "colourParts" (names of the children that
// wear the ball's colour).
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/records/ball_item.h"

namespace Kavro {

class BasketScript : public engine::Component {
  KAVRO_COMPONENT(BasketScript)
 public:
  static constexpr float kTouchEvery = 0.5f;
  static constexpr float kRise = 0.08f;
  static constexpr float kFall = 0.3f;
  inline static const engine::Color kFlashColor{176 / 255.0f, 240 / 255.0f, 192 / 255.0f, 1};
  static constexpr const char* kSound = "coin";

  engine::Ref<engine::GameObject> rend;
  std::vector<std::string> materials;
  std::vector<std::string> colourParts;
  float lastHit = -1000;
  engine::Color srcColor, dstColor = kFlashColor;
  BallItem ballItem;
  int index = 0;
  int flashes = 0;  // flashes started; the sound plays with each

  void Fields(engine::FieldIO& io) override;
  void Start() override;
  void Setup(const BallItem& item, int itemIndex);
  // A ball of this basket's colour touched it.
  void HiliteBasket();
  engine::Color glow() const;

 private:
  void SetGlow(engine::Color c);
  engine::Routine Flash();
  engine::RoutineId flash_ = 0;
};

}  // namespace Kavro
