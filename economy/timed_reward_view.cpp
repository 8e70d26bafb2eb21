/*
 * Shows the timed gift and carries out its claim. Refresh redraws the page from a fresh look at
 * the stored state, once on enabling and then on a repeating timer, while Claim takes its own look
 * and ends with another Refresh. Both go through the local Look, which supplies the interval and
 * list length from the reward lists. Since that look may store a corrected moment, even drawing
 * the page or asking for the badge text can write preferences.
 */
#include "economy/timed_reward_view.h"

#include <fmt/format.h>

#include "economy/reward_grant.h"
#include "economy/reward_list.h"
#include "economy/reward_window.h"
#include "economy/timed_reward.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/render_assets.h"
#include "game/ports/clock.h"
#include "game/ports/game_services.h"

namespace Kavro {

namespace {

TimedReward::View Look(const RewardLists& lists, TimedReward::Clock::time_point now) {
  return TimedReward::Look(now, std::chrono::minutes(lists.timedIntervalMinutes),
                           static_cast<int>(lists.timed.size()));
}

TimedReward::Clock::time_point Now() {
  return GameServices::Current().clock->Wall();
}

}  // namespace

void TimedRewardView::Fields(engine::FieldIO& io) {
  io("icon", icon)("amountText", amountText)("countdownText", countdownText);
  io("claimButton", claimButton)("window", window);
}

void TimedRewardView::OnEnable() {
  Refresh();
  // OnDisable cancels the timer by this name, so the two strings must stay the same.
  InvokeRepeating("Refresh", kRefreshSeconds, kRefreshSeconds, [this] { Refresh(); });
}

void TimedRewardView::OnDisable() {
  CancelInvoke("Refresh");
}

bool TimedRewardView::OnMessage(std::string_view name, const engine::MessageArg&) {
  if (name != "Claim") return false;
  Claim();
  return true;
}

std::string TimedRewardView::BadgeText() {
  const RewardLists* lists = RewardLists::Current();
  if (!lists) return "";
  const TimedReward::View v = Look(*lists, Now());
  return v.ready ? "FREE!" : TimedReward::Countdown(v.untilReady);
}

void TimedRewardView::Refresh() {
  const RewardLists* lists = RewardLists::Current();
  if (!lists) return;
  const TimedReward::View v = Look(*lists, Now());
  const RewardRecord& next = lists->timed[static_cast<size_t>(v.index)];
  if (amountText)
    amountText->text = next.isCoins() ? fmt::format("{} {}", next.reward, next.unit)
                                      : fmt::format("New {}", next.unit);
  if (icon) {
    // A shop picture brings its own tint. The fallback sprite sets white, or the tint of the gift
    // shown before would stay on it.
    if (const engine::Image* shop = RewardGrant::Picture(next)) {
      icon->sprite = shop->sprite;
      icon->color = shop->color;
    } else if (auto* assets = engine::RenderAssets::Current()) {
      icon->sprite = assets->LoadSprite(next.sprite);
      icon->color = engine::Color::White();
    }
  }
  if (countdownText)
    countdownText->text =
        v.ready ? "Your gift is ready!" : "Next gift in " + TimedReward::Countdown(v.untilReady);
  if (claimButton) claimButton->interactable = v.ready;
}

bool TimedRewardView::Claim() {
  const RewardLists* lists = RewardLists::Current();
  // The clock is read once, so the readiness check and StoreClaim judge the same instant and the
  // next interval counts from it.
  const auto now = Now();
  std::string refused;
  TimedReward::View v;
  if (!lists) {
    refused = "The timed gifts cannot be read (see the log).";
  } else {
    v = Look(*lists, now);
    if (!v.ready)
      refused = "Not yet: the next gift comes in " + TimedReward::Countdown(v.untilReady) + ".";
    else if (const auto status = engine::PlayerPrefs::Status(); !status.all_stored)
      refused = "Progress cannot be saved right now, so the gift waits: " + status.reason;
  }
  if (!refused.empty()) {
    // The reason borrows the countdown's text, so it stays only until the next Refresh writes over
    // it.
    if (countdownText) countdownText->text = refused;
    return false;
  }
  // The record is picked with the index read before StoreClaim advances it; looking again after
  // the claim would name the following gift.
  const RewardRecord& record = lists->timed[static_cast<size_t>(v.index)];
  RewardGrant::Result result;
  {
    // The batch closes with this block, before the result window opens. StoreClaim's own batch
    // sits inside it.
    engine::PlayerPrefs::Batch claim;  // the next gift's moment and this gift, together
    TimedReward::StoreClaim(now, std::chrono::minutes(lists->timedIntervalMinutes),
                            static_cast<int>(lists->timed.size()));
    result = RewardGrant::Timed(record);
  }
  engine::Log::Info("[TimedRewardView] gift {} claimed: {}", v.index, result.text);
  if (window) {
    if (const engine::Image* shop = RewardGrant::Picture(record))
      window->ShowResult(result.text, *shop);
    else
      window->ShowResult(result.text, record.sprite);
  }
  // Redraws at once for the following gift, which also turns the claim button off for the new
  // wait.
  Refresh();
  return true;
}

}  // namespace Kavro
