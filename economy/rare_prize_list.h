// RarePrizeList: the shop's Rare tab (data name "RarePrizeList"): one row per rare ball skin and
// rare vehicle of the catalogue, which only the lucky wheel gives, each saying whether it is
// still on the wheel or already owned; its button opens the wheel. Refreshed whenever the tab
// opens.
//
// Scene fields: "rows" (objects named "Ball<n>" or "Car<n>", for the shop position n, each with a
// child "Status" holding a Text). Button message: "OpenWheel".
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace Kavro {

class RarePrizeList : public engine::Component {
  KAVRO_COMPONENT(RarePrizeList)
 public:
  std::vector<engine::Ref<engine::GameObject>> rows;

  void Fields(engine::FieldIO& io) override { io("rows", rows); }
  void OnEnable() override { Refresh(); }
  bool OnMessage(std::string_view name, const engine::MessageArg& arg) override;

  void Refresh();
};

}  // namespace Kavro
