/*
 * Connects the play HUD to the reward window. Start first finishes a spin left open by an earlier
 * run, then sets up the daily button and the gift badge; button messages open a page of the
 * window, and Update hides the strip whenever the window or a covering panel is open.
 */
#include "economy/reward_centre.h"

#include <fmt/format.h>

#include "economy/daily_calendar.h"
#include "economy/lucky_turntable.h"
#include "economy/reward_window.h"
#include "economy/timed_reward_view.h"
#include "economy/wheel_purse.h"
#include "screens/message_box.h"
#include "screens/play_hud.h"

namespace Kavro {

void RewardCentre::Fields(engine::FieldIO& io) {
  io("window", window)("giftBadge", giftBadge)("strip", strip);
}

bool RewardCentre::HudCovered() const {
  auto* hud = gameObject().GetComponentInParent<PlayHud>();
  engine::Transform* content = hud ? hud->transform().Find(PlayHud::kHudPath) : nullptr;
  // Without a HUD above this object nothing can cover the strip, so it counts as uncovered.
  if (!content) return false;
  for (const char* path : kCoveringPanels)
    if (engine::Transform* t = content->Find(path); t && t->gameObject().activeInHierarchy())
      return true;
  return false;
}

void RewardCentre::Update() {
  if (!strip) return;
  const bool show = !(window && window->gameObject().activeSelf()) && !HudCovered();
  // Compared first, so SetActive runs only on a change and not every frame.
  if (strip->activeSelf() != show) strip->SetActive(show);
}

void RewardCentre::Start() {
  const WheelSpinLedger::Payout resumed = WheelPurse::FinishOpenSpin();
  if (resumed.paid) {
    // An item is named ahead of coins; a paid spin with neither is still reported, as "no prize".
    const std::string what = resumed.item        ? fmt::format("New {}", resumed.itemName)
                             : resumed.coins > 0 ? fmt::format("{} Coins", resumed.coins)
                                                 : std::string("no prize");
    if (pqutil::MessageBox* box = pqutil::MessageBox::Singleton())
      box->Show(fmt::format("Your last spin of the wheel gave: {}", what));
  }
  if (DailyCalendar::Done()) HideDailyButton();
  // The repeating call first fires after kBadgeSeconds, so the badge is filled once right away.
  RefreshBadge();
  InvokeRepeating("RefreshBadge", kBadgeSeconds, kBadgeSeconds, [this] { RefreshBadge(); });
}

bool RewardCentre::OnMessage(std::string_view name, const engine::MessageArg&) {
  int page = -1;
  if (name == "OpenDaily")
    page = RewardWindow::kDaily;
  else if (name == "OpenTimed")
    page = RewardWindow::kTimed;
  else if (name == "OpenWheel")
    page = RewardWindow::kWheel;
  else
    return false;
  // A known message counts as handled even when no window is set.
  if (window) window->Open(page);
  return true;
}

void RewardCentre::HideDailyButton() {
  if (auto* hud = gameObject().GetComponentInParent<PlayHud>())
    if (hud->qd_JL) hud->qd_JL->gameObject().SetActive(false);
}

void RewardCentre::RefreshBadge() {
  if (giftBadge) giftBadge->text = TimedRewardView::BadgeText();
}

}  // namespace Kavro
