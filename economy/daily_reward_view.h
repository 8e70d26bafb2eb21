// DailyRewardView: the daily calendar's page (data name "DailyRewardView"). Seven day tiles show
// each day's reward from the reward lists, the claimed days ticked and the claimable one framed;
// the status line says what comes next (the day to claim, the time to the next one, a missed day
// that starts the calendar over, a finished calendar). Claim stores the claim and gives its
// reward in one commit, then shows the result card; a claim that cannot be made changes nothing
// and says why. Once the seventh day is claimed the claim button and the HUD's daily-reward
// button stay hidden (economy/daily_calendar.h has the rules).
//
// Scene fields: "days" (seven tiles, each with the children "Label", "Icon", "Amount",
// "Claimed", "Today"), "claimButton", "statusText", "window". Button message: "Claim".
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

namespace Kavro {

class RewardWindow;

class DailyRewardView : public engine::Component {
  KAVRO_COMPONENT(DailyRewardView)
 public:
  static constexpr float kRefreshSeconds = 1.0f;

  std::vector<engine::Ref<engine::GameObject>> days;
  engine::Ref<engine::Button> claimButton;
  engine::Ref<engine::Text> statusText;
  engine::Ref<RewardWindow> window;

  void Fields(engine::FieldIO& io) override;
  void OnEnable() override;
  void OnDisable() override;
  bool OnMessage(std::string_view name, const engine::MessageArg& arg) override;

  void Refresh();
  // True when a day was claimed.
  bool Claim();
};

}  // namespace Kavro
