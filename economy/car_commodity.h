// CarCommodity: one vehicle entry of the shop. So far what the game manager's start needs:
// every active entry resets itself (ResetMySelf) when a play scene starts.
#pragma once

#include "game/hooks/level_links.h"

namespace Kavro {

class CarCommodity : public CarShopItemLink {
  KAVRO_COMPONENT(CarCommodity)
 public:
  int myCount = 0;  // the entry's item number
  int resets = 0;   // how often it was reset in this scene

  void Fields(engine::FieldIO& io) override { io("myCount", myCount); }
  void ResetMySelf() override { ++resets; }
};

}  // namespace Kavro
