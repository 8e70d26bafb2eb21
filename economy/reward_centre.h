// RewardCentre: the root of the "Daily Rewards Portrait" resource, which the play HUD loads when
// it starts and whose first child, the rewards window, its gift button shows. The resource is a
// canvas of its own over the HUD: the window (daily calendar, timed gift, lucky wheel) and, on
// the HUD, the keys beside the coins (tapping them opens the wheel) and the timed gift's button
// with its countdown.
//
// When it starts it finishes a wheel spin an earlier game left open (the prize is paid and the
// message box says what it was) and hides the HUD's daily-reward button once the calendar's
// seven days are claimed (the original's `isQDON`).
//
// The HUD's buttons of the reward centre ("strip") sit on its canvas, over the HUD's: they hide
// while the HUD shows one of its own panels (kCoveringPanels), so they never float over them.
//
// Scene fields: "window", "giftBadge", "strip". Button messages: "OpenDaily", "OpenTimed",
// "OpenWheel".
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace Kavro {

class RewardWindow;

class RewardCentre : public engine::Component {
  KAVRO_COMPONENT(RewardCentre)
 public:
  static constexpr float kBadgeSeconds = 0.5f;

  engine::Ref<RewardWindow> window;
  engine::Ref<engine::Text> giftBadge;
  engine::Ref<engine::GameObject> strip;
  // The HUD's panels, under its screen content, that cover the play screen.
  static constexpr const char* kCoveringPanels[] = {
      "Pause",       "Settings/Container", "LevelGrid/LevelUI", "LevelComplete",
      "LevelFailed", "Shop/ShopTabs",      "AllLevelsComplete"};

  void Fields(engine::FieldIO& io) override;
  void Start() override;
  void Update() override;
  bool OnMessage(std::string_view name, const engine::MessageArg& arg) override;

  void HideDailyButton();
  void RefreshBadge();

 private:
  bool HudCovered() const;
};

}  // namespace Kavro
