// The daily calendar and the timed gift on a clock that a player may move: a missed day starts
// the calendar over, the seventh day ends it for good, a clock set back never grants twice nor
// waits more than one interval, and a clock set forward grants once, whatever the days skipped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "economy/daily_calendar.h"
#include "economy/timed_reward.h"
#include "engine/prefs/player_prefs.h"
#include "game/ports/clock.h"

namespace {

using engine::PlayerPrefs;
using Kavro::DailyCalendar;
using Kavro::TimedReward;
using std::chrono::hours;
using std::chrono::minutes;

DailyCalendar::Clock::time_point At(const char* local) {
  const auto t = Kavro::SetClock::ParseIso(local);
  EXPECT_TRUE(t) << local;
  return t ? *t : DailyCalendar::Clock::time_point{};
}

class RewardRulesTest : public ::testing::Test {
 protected:
  RewardRulesTest() {
    dir_ = std::filesystem::temp_directory_path() / ("kavro_rewards_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    PlayerPrefs::Close();
    EXPECT_TRUE(PlayerPrefs::Open(dir_ / "prefs.sqlite"));
  }
  ~RewardRulesTest() override {
    PlayerPrefs::Close();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

// One player's fortnight: each step reads the calendar at a local time, checks what it offers,
// and claims when it offers a day.
TEST_F(RewardRulesTest, TheCalendarThroughAMissedDayTheClockMovedAndTheCycleEnd) {
  struct Step {
    const char* when;
    int claimable;  // 0: nothing to claim
    bool missed;
    int shownClaimed;
    bool done;
  } steps[] = {
      {"2027-01-04T10:00", 1, false, 0, false},
      {"2027-01-04T23:59", 0, false, 1, false},  // claimed today already
      {"2027-01-05T00:01", 2, false, 1, false},  // a new local day
      {"2027-01-07T08:00", 1, true, 0, false},   // the 6th was missed: start over at day 1
      {"2027-01-08T08:00", 2, false, 1, false},
      {"2027-01-06T08:00", 0, false, 2, false},  // set back two days: nothing, the claim is "today"
      {"2027-01-07T00:00", 3, false, 2, false},  // but only until the clock's next midnight
      {"2027-01-20T12:00", 1, true, 0, false},   // set forward: one claim, the cycle restarts
      {"2027-01-20T12:01", 0, false, 1, false},
      {"2027-01-21T09:00", 2, false, 1, false},
      {"2027-01-22T09:00", 3, false, 2, false},
      {"2027-01-23T09:00", 4, false, 3, false},
      {"2027-01-24T09:00", 5, false, 4, false},
      {"2027-01-25T09:00", 6, false, 5, false},
      {"2027-01-26T09:00", 7, false, 6, false},
      {"2027-01-27T09:00", 0, false, 7, true},  // the seventh day ended the calendar
      {"2027-03-01T09:00", 0, false, 7, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.when);
    const auto now = At(s.when);
    const DailyCalendar::View v = DailyCalendar::Look(now);
    EXPECT_EQ(v.claimable, s.claimable);
    EXPECT_EQ(v.missed, s.missed);
    EXPECT_EQ(v.claimed, s.shownClaimed);
    EXPECT_EQ(v.done, s.done);
    EXPECT_EQ(DailyCalendar::Done(), s.done);
    // Only the day offered can be stored, and once.
    EXPECT_FALSE(DailyCalendar::StoreClaim(s.claimable + 1, now));
    if (s.claimable == 0) {
      EXPECT_FALSE(DailyCalendar::StoreClaim(1, now));
      if (!s.done) {
        EXPECT_GT(v.untilNext, DailyCalendar::Clock::duration::zero());
        EXPECT_LE(v.untilNext, hours(24)) << "never more than a day to wait";
      }
      continue;
    }
    EXPECT_TRUE(DailyCalendar::StoreClaim(s.claimable, now));
    EXPECT_FALSE(DailyCalendar::StoreClaim(s.claimable, now)) << "a day claimed twice";
    EXPECT_EQ(PlayerPrefs::GetInt(DailyCalendar::kDayKey), s.claimable);
  }
}

TEST_F(RewardRulesTest, ADamagedClaimDateNeverLocksTheCalendar) {
  PlayerPrefs::SetInt(DailyCalendar::kDayKey, 2);
  PlayerPrefs::SetString(DailyCalendar::kDateKey, "2027-02-30");
  EXPECT_EQ(DailyCalendar::Look(At("2027-01-04T10:00")).claimable, 3);
  for (const char* bad : {"", "yesterday", "2027-13-01", "2027-1-4", "2027-02-29"})
    EXPECT_FALSE(DailyCalendar::DayNumber(bad)) << bad;
  EXPECT_EQ(*DailyCalendar::DayNumber("2028-02-29") - *DailyCalendar::DayNumber("2028-02-28"), 1);
  EXPECT_EQ(*DailyCalendar::DayNumber("2027-01-01") - *DailyCalendar::DayNumber("2026-12-31"), 1);
}

// The timed gift: every four hours, the list of five going round; the clock moved both ways.
TEST_F(RewardRulesTest, TheTimedGiftWaitsOneIntervalWhicheverWayTheClockMoves) {
  const minutes interval(240);
  constexpr int kGifts = 5;
  const auto t0 = At("2027-01-04T10:00");
  struct Step {
    const char* what;
    DailyCalendar::Clock::duration at;  // from t0
    bool ready;
    minutes wait;  // when not ready
    int index;
  } steps[] = {
      {"a first start", {}, true, {}, 0},
      {"a minute before the interval ends", interval - minutes(1), false, minutes(1), 1},
      {"the interval over", interval, true, {}, 1},
      {"the clock set back three days", interval - hours(72), false, interval, 2},
      {"one interval on the clock set back", interval * 2 - hours(72), true, {}, 2},
      {"the clock set forward ten days", hours(240), true, {}, 3},
      {"right after", hours(240) + minutes(1), false, interval - minutes(1), 4},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    const auto now = t0 + s.at;
    const TimedReward::View v = TimedReward::Look(now, interval, kGifts);
    EXPECT_EQ(v.ready, s.ready);
    EXPECT_EQ(v.index, s.index % kGifts);
    if (!s.ready) {
      EXPECT_EQ(std::chrono::duration_cast<minutes>(v.untilReady), s.wait);
      EXPECT_FALSE(TimedReward::StoreClaim(now, interval, kGifts));
      continue;
    }
    EXPECT_TRUE(TimedReward::StoreClaim(now, interval, kGifts));
    EXPECT_FALSE(TimedReward::StoreClaim(now, interval, kGifts)) << "a gift claimed twice";
  }
}

TEST(TimedRewardText, UtcRoundTripsAndCountdownsRoundUp) {
  const auto t = TimedReward::Clock::from_time_t(1'800'000'000);
  EXPECT_EQ(TimedReward::ParseUtc(TimedReward::UtcText(t)), t);
  for (const char* bad : {"", "2027-01-04 10:00:00", "2027-02-30T10:00:00Z", "2027-01-04T10:00Z"})
    EXPECT_FALSE(TimedReward::ParseUtc(bad)) << bad;
  EXPECT_EQ(TimedReward::Countdown(hours(3) + minutes(59) + std::chrono::milliseconds(59500)),
            "04:00:00");
  EXPECT_EQ(TimedReward::Countdown(hours(27)), "27:00:00");
  EXPECT_EQ(TimedReward::Countdown(-hours(1)), "00:00:00");
}

}  // namespace
