// ShopShelf: the root of the HUD's shop panels ("ShopPanels" template, mounted into the play
// canvas). It holds what the shop entries share for one canvas: the containers whose children
// are the entries in shop order (`ballContent`, `carContent`; the daily reward and the wheel
// address entries by position), the rare entries not yet owned (`myAllBallRare`,
// `myAllCarRare`), which the entries' refresh fills and their purchase empties, and the current
// vehicle.
//
// The panels stay active until the game start has reset every entry (entries are found only
// while active); the shelf hides them when it starts, like the HUD's own shop panels.
//
// Scene fields: "ballContent", "carContent", "panels" (hidden when it starts).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/single_instance.h"

namespace Kavro {

class BallCommodity;
class CarCommodity;

class ShopShelf : public engine::Component {
  KAVRO_COMPONENT(ShopShelf)
 public:
  // The shelf of the live canvas, set when it wakes.
  static constexpr engine::SingleInstance<ShopShelf> Instance{};

  engine::Ref<engine::GameObject> ballContent, carContent;
  std::vector<engine::Ref<engine::GameObject>> panels;
  std::vector<engine::Ref<BallCommodity>> myAllBallRare;
  std::vector<engine::Ref<CarCommodity>> myAllCarRare;
  // The current vehicle entry and its model on the truck; the entries set them when a vehicle is
  // equipped.
  engine::Ref<CarCommodity> currentVehicle;
  engine::Ref<engine::GameObject> vehicleModel;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The entry at `position` in its container; null when there is none.
  BallCommodity* BallAt(int position) const;
  CarCommodity* CarAt(int position) const;

  // The shelf above `item`, else the live one.
  static ShopShelf* For(const engine::Component& item);
};

}  // namespace Kavro
