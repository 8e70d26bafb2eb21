/*
 * Labels each shop row as owned or still to be won, taking the item's kind and number from the
 * row's object name, and passes the button's message on to the reward window.
 */
#include "economy/rare_prize_list.h"

#include <string>

#include "economy/reward_centre.h"
#include "economy/reward_grant.h"
#include "economy/reward_window.h"
#include "engine/core/engine.h"
#include "engine/ui/graphic.h"

namespace Kavro {

bool RarePrizeList::OnMessage(std::string_view name, const engine::MessageArg&) {
  if (name != "OpenWheel") return false;
  if (auto* centre = engine::Engine::Get().FindObjectOfType<RewardCentre>())
    if (centre->window) centre->window->Open(RewardWindow::kWheel);
  return true;
}

void RarePrizeList::Refresh() {
  for (const auto& row : rows) {
    if (!row) continue;
    const std::string& name = row->name();
    const bool ball = name.rfind("Ball", 0) == 0;
    // "Ball12" loses four characters and "Car7" three, leaving "12" and "7". A name without the
    // Ball prefix counts as a vehicle.
    const std::string digits = name.substr(ball ? 4 : 3);
    // std::stoi throws on text without a number, so such rows are skipped and keep their label.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const bool owned = RewardGrant::Owns(
        ball ? RewardGrant::Item::ball : RewardGrant::Item::vehicle, std::stoi(digits));
    if (engine::Transform* t = row->transform().Find("Status"))
      if (auto* text = t->gameObject().GetComponent<engine::Text>())
        text->text = owned ? "Owned" : "On the wheel";
  }
}

}  // namespace Kavro
