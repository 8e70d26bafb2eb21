/*
 * Shows the reward calendar and carries out a claim. Refresh repaints the whole page from
 * DailyCalendar::Look, once on enable and then at every interval until the page is disabled. Claim
 * does not rely on what was painted: it looks again, refuses with a reason or stores the day and
 * its reward in one batch, then shows the result and repaints.
 */
#include "economy/daily_reward_view.h"

#include <fmt/format.h>

#include "economy/daily_calendar.h"
#include "economy/reward_centre.h"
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

DailyCalendar::Clock::time_point Now() {
  return GameServices::Current().clock->Wall();
}

// Gives null for a missing tile as well as a missing child, so callers need just one test.
engine::GameObject* Child(engine::GameObject* tile, const char* name) {
  if (!tile) return nullptr;
  engine::Transform* t = tile->transform().Find(name);
  return t ? &t->gameObject() : nullptr;
}

// Balls and vehicles show their item name, with a general word when the name is empty; for other
// records the reward figure is the text.
std::string AmountText(const RewardRecord& r) {
  if (r.isBall()) {
    const std::string name = RewardGrant::ItemName(RewardGrant::Item::ball, r.reward);
    return name.empty() ? "Ball" : name;
  }
  if (r.isCar()) {
    const std::string name = RewardGrant::ItemName(RewardGrant::Item::vehicle, r.reward);
    return name.empty() ? "Vehicle" : name;
  }
  return std::to_string(r.reward);
}

}  // namespace

void DailyRewardView::Fields(engine::FieldIO& io) {
  io("days", days)("claimButton", claimButton)("statusText", statusText)("window", window);
}

void DailyRewardView::OnEnable() {
  Refresh();
  // The repeat keeps the countdown moving and opens the next day at midnight while the page stays
  // up.
  InvokeRepeating("Refresh", kRefreshSeconds, kRefreshSeconds, [this] { Refresh(); });
}

void DailyRewardView::OnDisable() {
  CancelInvoke("Refresh");
}

bool DailyRewardView::OnMessage(std::string_view name, const engine::MessageArg&) {
  if (name != "Claim") return false;
  Claim();
  return true;
}

void DailyRewardView::Refresh() {
  const RewardLists* lists = RewardLists::Current();
  const DailyCalendar::View v = DailyCalendar::Look(Now());
  auto* assets = engine::RenderAssets::Current();
  for (int k = 0; k < static_cast<int>(days.size()); ++k) {
    engine::GameObject* tile = days[k].get();
    // After a missed day v.claimed is 0, so the old ticks disappear at once, before a new claim is
    // made.
    if (auto* o = Child(tile, "Claimed")) o->SetActive(v.done || k < v.claimed);
    // Tiles count from 0 and days from 1: claimable 3 marks tile 2, and claimable 0 marks none.
    if (auto* o = Child(tile, "Today")) o->SetActive(k + 1 == v.claimable);
    // The ticks and the frame above need no reward list, so they are set even when the lists are
    // absent or shorter than the tiles.
    if (!lists || k >= static_cast<int>(lists->days.size())) continue;
    const RewardRecord& r = lists->days[static_cast<size_t>(k)];
    if (auto* o = Child(tile, "Amount"))
      if (auto* text = o->GetComponent<engine::Text>()) text->text = AmountText(r);
    if (auto* o = Child(tile, "Icon"))
      if (auto* image = o->GetComponent<engine::Image>()) {
        // The item's own picture wins. The record's sprite is loaded only into an empty image, so
        // a repaint does not load it again once one is set.
        if (const engine::Image* shop = RewardGrant::Picture(r)) {
          image->sprite = shop->sprite;
          image->color = shop->color;
        } else if (assets && !image->sprite) {
          image->sprite = assets->LoadSprite(r.sprite);
        }
      }
  }
  if (claimButton) claimButton->gameObject().SetActive(!v.done);
  if (claimButton) claimButton->interactable = v.claimable > 0;
  if (!statusText) return;
  // The order matters: a missed day also has claimable 1, so testing claimable first would hide
  // the message about the restart.
  if (v.done)
    statusText->text = "All seven days claimed!";
  else if (v.missed)
    statusText->text = "A day was missed: the calendar starts again at day 1.";
  else if (v.claimable > 0)
    statusText->text = fmt::format("Day {} is ready!", v.claimable);
  else
    statusText->text = "Next reward in " + TimedReward::Countdown(v.untilNext);
}

bool DailyRewardView::Claim() {
  const RewardLists* lists = RewardLists::Current();
  const auto now = Now();
  // One clock reading serves both Look and StoreClaim, so midnight passing between them cannot
  // change which day is on offer.
  const DailyCalendar::View v = DailyCalendar::Look(now);
  std::string refused;
  if (!lists)
    refused = "The daily rewards cannot be read (see the log).";
  else if (v.done)
    refused = "All seven days are claimed already.";
  else if (v.claimable == 0)
    refused = "Already claimed today. Next reward in " + TimedReward::Countdown(v.untilNext) + ".";
  else if (const auto status = engine::PlayerPrefs::Status(); !status.all_stored)
    refused = "Progress cannot be saved right now, so the reward waits: " + status.reason;
  if (!refused.empty()) {
    if (statusText) statusText->text = refused;
    return false;
  }
  const int day = v.claimable;
  const RewardRecord& record = lists->days[static_cast<size_t>(day - 1)];
  RewardGrant::Result result;
  {
    // The braces end the batch before the result is logged or shown.
    engine::PlayerPrefs::Batch claim;  // the day marked and its reward, together
    DailyCalendar::StoreClaim(day, now);
    result = RewardGrant::Daily(day, record, *lists);
  }
  engine::Log::Info("[DailyRewardView] day {} claimed: {}", day, result.text);
  if (window) {
    if (const engine::Image* shop = RewardGrant::Picture(record))
      window->ShowResult(result.text, *shop);
    else
      window->ShowResult(result.text, record.sprite);
  }
  // Done reads the stored count, so this holds right after the seventh claim. The button belongs
  // to a RewardCentre further up the hierarchy, and without one nothing is hidden.
  if (DailyCalendar::Done())
    if (auto* centre = gameObject().GetComponentInParent<RewardCentre>()) centre->HideDailyButton();
  Refresh();
  return true;
}

}  // namespace Kavro
