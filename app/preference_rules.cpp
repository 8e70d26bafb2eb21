#include "app/preference_rules.h"

#include <fmt/format.h>

#include "economy/daily_calendar.h"
#include "economy/key_purse.h"
#include "economy/shop_catalogue.h"
#include "economy/timed_reward.h"
#include "economy/wheel_spin_ledger.h"
#include "game/database/resume_progress.h"
#include "game/game_manager.h"
#include "game/ports/ad_service.h"
#include "game/records/player_data.h"
#include "game/records/tut_hand.h"
#include "modes/basket/stage_view.h"
#include "modes/sand_ball/dig_coach.h"
#include "screens/coin_purse.h"
#include "screens/level_award.h"
#include "screens/level_stars.h"
#include "screens/nq_notification_manager.h"

namespace kavro_app {

std::vector<engine::PrefKeyRule> PreferenceRules() {
  using engine::PrefKeyRule;
  using Kavro::ResumeProgress;
  constexpr auto kDrop = PrefKeyRule::OutOfRange::Drop;
  auto flag = [](const char* key) { return PrefKeyRule::Int(key, 0, 1); };
  const int videos = Kavro::ShopCatalogue::kVideoCountRange.max;
  std::vector<PrefKeyRule> rules = {
      // Coins and keys.
      PrefKeyRule::Int(Kavro::CoinPurse::kCoinKey, 0, Kavro::CoinPurse::kMaxBalance),
      PrefKeyRule::Int("GemNuber", 0, Kavro::CoinPurse::kMaxBalance),
      PrefKeyRule::Int(Kavro::KeyPurse::kFreeKey, 0, Kavro::KeyPurse::kFreeKeys),
      PrefKeyRule::Int(Kavro::KeyPurse::kAdKey, 0, Kavro::KeyPurse::kMaxAdKeys),
      PrefKeyRule::Text(Kavro::KeyPurse::kRefillKey, 64),
      // Daily and timed rewards, and a wheel spin not finished yet.
      PrefKeyRule::Int(Kavro::DailyCalendar::kDayKey, 0, Kavro::DailyCalendar::kDays),
      PrefKeyRule::Text(Kavro::DailyCalendar::kDateKey, 16),
      PrefKeyRule::Int(Kavro::TimedReward::kIndexKey, 0, 1000),
      PrefKeyRule::Text(Kavro::TimedReward::kReadyKey, 32),
      PrefKeyRule::Int(Kavro::WheelSpinLedger::kStateKey, 0, Kavro::WheelSpinLedger::kDrawn),
      PrefKeyRule::Int(Kavro::WheelSpinLedger::kKindKey, 0, Kavro::WheelSpinLedger::kRoll),
      PrefKeyRule::Int(Kavro::WheelSpinLedger::kSegmentKey, 0, 7),
      PrefKeyRule::Int(Kavro::WheelSpinLedger::kCoinsKey, 0, Kavro::CoinPurse::kMaxBalance),
      PrefKeyRule::Int(Kavro::WheelSpinLedger::kItemKey, -1,
                       Kavro::ShopCatalogue::kOwnedCountRange.max),
      // Progress. A level figure out of range names no level: it is dropped, and the resume
      // falls back on the furthest level reached.
      PrefKeyRule::Int(ResumeProgress::kKey, 0, kMostLevels, kDrop),
      PrefKeyRule::Int(ResumeProgress::kFurthestKey, 0, kMostLevels, kDrop),
      flag(ResumeProgress::kFinishedKey).Numbered(),
      PrefKeyRule::Int(Kavro::LevelStars::kKey, 0, Kavro::LevelStars::kMost).Numbered(),
      PrefKeyRule::Int(Kavro::LevelAward::kOwedKey, 0, Kavro::CoinPurse::kMaxBalance),
      PrefKeyRule::Int(Kavro::LevelAward::kOwedLevelKey, 0, kMostLevels, kDrop),
      PrefKeyRule::Int(Kavro::PlayerData::kScoreKey, 0, 1'000'000'000),
      PrefKeyRule::Int(Kavro::PlayerData::kSolutionsKey, 0, 1'000'000),
      PrefKeyRule::Int(Kavro::PlayerData::kLevelIdKey, 1, kMostLevels),
      // The highest puzzle stage the stage strip has shown open (its unlock replayed).
      PrefKeyRule::Int(Kavro::StageView::kSeenKey, 1, 1000, kDrop),
      // The shop: owned, switched on, videos still to watch, per item number.
      flag("BallState").Numbered(),
      flag("BallStar").Numbered(),
      PrefKeyRule::Int("needADSCount", 0, videos).Numbered(),
      flag("CarState").Numbered(),
      flag("CarStar").Numbered(),
      PrefKeyRule::Int("needADSCountCar", 0, videos).Numbered(),
      // Settings and screens seen.
      flag("soundOn"),
      flag("musicOn"),
      flag("vibrateOn"),
      flag("GDPR"),
      PrefKeyRule::Text("language_test", 16),
      flag(Kavro::DigCoach::kSeenKey),
      flag("easter_egg_collected"),
      PrefKeyRule::Int(Kavro::GameManager::kTutHandKey, 0, Kavro::kTutHandCount - 1),
      // Identity and bookkeeping.
      PrefKeyRule::Text("user_id", 64),
      PrefKeyRule::Text("db_version", 64),
      PrefKeyRule::Text("last_login", 64),
      PrefKeyRule::Text(Kavro::NQNotificationManager::kDeviceTokenKey, 1024),
      // Analytics bookkeeping: first start, opens, retention and the install id.
      PrefKeyRule::Text("analytics_provider_first_app_opened_time", 64),
      PrefKeyRule::Int("analytics_provider_app_opened_count", 0, 2'000'000'000),
      PrefKeyRule::Float("analytics_provider_retention_time", 0.0f, 1.0e12f),
      PrefKeyRule::Float("analytics_provider_retention_days", 0.0f, 1.0e8f),
      PrefKeyRule::Text("analytics_provider_install_id", 128),
  };
  // Retention is counted on days 0 to 8 and weeks 0 to 6 after the first start; each mark is
  // written once, as 0.
  for (int day = 0; day <= 8; ++day)
    rules.push_back(
        PrefKeyRule::Int(fmt::format("analytics_provider_user_retention_{}day", day), 0, 0));
  for (int week = 0; week <= 6; ++week)
    rules.push_back(
        PrefKeyRule::Int(fmt::format("analytics_provider_user_retention_{}week", week), 0, 0));
  return rules;
}

}  // namespace kavro_app
