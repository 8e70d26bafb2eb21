// TimedRewardView: the timed gift's page (data name "TimedRewardView"): the next gift's picture
// and amount, the countdown to it (refreshed every second) and the claim button, which stores the
// claim and gives the gift in one commit and then shows the result card. A claim before the gift
// is ready changes nothing and says how long is left (economy/timed_reward.h has the rules).
//
// Scene fields: "icon", "amountText", "countdownText", "claimButton", "window". Button message:
// "Claim".
#pragma once

#include <chrono>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

namespace Kavro {

class RewardWindow;

class TimedRewardView : public engine::Component {
  KAVRO_COMPONENT(TimedRewardView)
 public:
  static constexpr float kRefreshSeconds = 1.0f;

  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> amountText, countdownText;
  engine::Ref<engine::Button> claimButton;
  engine::Ref<RewardWindow> window;

  void Fields(engine::FieldIO& io) override;
  void OnEnable() override;
  void OnDisable() override;
  bool OnMessage(std::string_view name, const engine::MessageArg& arg) override;

  void Refresh();
  bool Claim();
  // The gift's state as the HUD's gift button shows it: "FREE!" or the time left ("03:59:12").
  static std::string BadgeText();
};

}  // namespace Kavro
