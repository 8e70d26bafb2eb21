// The wheel keys: the first start's free keys, spending free keys before ad keys, the refill a
// day after the last free key, ad keys that saturate at their cap, and damaged saves (figures out
// of range, refill moments that cannot be read or lie far ahead) that are clamped with a warning.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "economy/key_purse.h"
#include "economy/key_timer.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/graphic.h"
#include "game/ports/ad_service.h"
#include "game/ports/clock.h"
#include "tests/support/watched_ads.h"

namespace {

using engine::PlayerPrefs;
using Kavro::KeyPurse;
using Kavro::KeyTimer;
using Spent = KeyPurse::Spent;
using std::chrono::hours;

class KeysTest : public ::testing::Test {
 protected:
  KeysTest() {
    dir_ = std::filesystem::temp_directory_path() / ("kavro_keys_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    PlayerPrefs::Close();
    EXPECT_TRUE(PlayerPrefs::Open(dir_ / "prefs.sqlite"));
  }
  ~KeysTest() override {
    PlayerPrefs::Close();
    std::filesystem::remove_all(dir_);
  }
  // A moment with whole seconds, as the stored text keeps it.
  const KeyPurse::Clock::time_point now_ = KeyPurse::Clock::from_time_t(1'800'000'000);
  std::filesystem::path dir_;
};

TEST_F(KeysTest, FreeKeysGoFirstAndTheLastOneSetsTheRefillADayAhead) {
  KeyPurse::Start(now_);
  EXPECT_EQ(PlayerPrefs::GetInt(KeyPurse::kFreeKey, -1), 3);
  EXPECT_TRUE(KeyPurse::CreditAdKeys(KeyPurse::kKeysPerVideo));
  EXPECT_EQ(KeyPurse::Total(), 6);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(KeyPurse::SpendOne(now_), Spent::free);
  EXPECT_EQ(KeyPurse::FreeKeys(), 0);
  ASSERT_TRUE(KeyPurse::RefillAt());
  EXPECT_EQ(*KeyPurse::RefillAt(), now_ + hours(24));

  for (int k = 0; k < 3; ++k) EXPECT_EQ(KeyPurse::SpendOne(now_ + hours(1)), Spent::ad);
  engine::LogCapture log;
  EXPECT_EQ(KeyPurse::SpendOne(now_ + hours(1)), Spent::none);
  EXPECT_TRUE(log.Contains("抽奖机会不足"));
  EXPECT_EQ(KeyPurse::Total(), 0);

  // A relaunch before the refill moment keeps the stock empty; one after it has three again.
  KeyPurse::Start(now_ + hours(23));
  EXPECT_EQ(KeyPurse::FreeKeys(), 0);
  KeyPurse::Start(now_ + hours(24));
  EXPECT_EQ(KeyPurse::FreeKeys(), 3);
  EXPECT_EQ(KeyPurse::SpendOne(now_ + hours(25)), Spent::free);
  EXPECT_EQ(PlayerPrefs::GetInt(KeyPurse::kFreeKey), 2);
}

// Ad keys saturate at the cap and refuse a negative credit.
TEST_F(KeysTest, AdKeyArithmeticSaturatesAndNeverWraps) {
  constexpr int kCap = KeyPurse::kMaxAdKeys;
  struct Case {
    const char* what;
    int saved;
    int64_t credit;
    bool credited;
    int after;
  } cases[] = {
      {"ordinary", 4, 3, true, 7},
      {"credit past the cap", kCap - 1, 3, true, kCap},
      {"credit of int64 max", 0, INT64_MAX, true, kCap},
      {"negative credit", 5, -3, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerPrefs::SetInt(KeyPurse::kAdKey, c.saved);
    EXPECT_EQ(KeyPurse::CreditAdKeys(c.credit), c.credited);
    EXPECT_EQ(PlayerPrefs::GetInt(KeyPurse::kAdKey), c.after);
  }
}

// A damaged save never locks the keys, hands out more than the rules allow or goes negative:
// each figure is clamped (and written back) or the refill taken as due, with a warning naming
// the preference.
TEST_F(KeysTest, DamagedSavesAreClampedWithAWarning) {
  struct Case {
    const char* what;
    int free_keys, ad_keys;
    const char* refill;  // null: none stored
    int free_after, ad_after;
    const char* warning;
  } cases[] = {
      {"free keys above three", 99, 0, nullptr, 3, 0, "(preference \"key_Count\") is outside 0..3"},
      {"negative free keys", -4, 0, "", 3, 0, "(preference \"key_Count\") is outside 0..3"},
      {"negative ad keys", 1, INT_MIN, nullptr, 1, 0, "(preference \"keyAds_Count\") is outside"},
      {"ad keys above the cap", 1, INT_MAX, nullptr, 1, KeyPurse::kMaxAdKeys,
       "(preference \"keyAds_Count\") is outside"},
      {"refill moment that is no time", 0, 0, "tomorrow", 3, 0, "cannot be read"},
      {"refill moment years ahead", 0, 0, "2099-01-01 00:00:00", 0, 0, "more than a day ahead"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt(KeyPurse::kFreeKey, c.free_keys);
    PlayerPrefs::SetInt(KeyPurse::kAdKey, c.ad_keys);
    if (c.refill) PlayerPrefs::SetString(KeyPurse::kRefillKey, c.refill);
    engine::LogCapture log;
    KeyPurse::Start(now_);
    EXPECT_EQ(KeyPurse::FreeKeys(), c.free_after);
    EXPECT_EQ(KeyPurse::AdKeys(), c.ad_after);
    EXPECT_EQ(PlayerPrefs::GetInt(KeyPurse::kFreeKey), c.free_after) << "written back";
    EXPECT_EQ(PlayerPrefs::GetInt(KeyPurse::kAdKey), c.ad_after) << "written back";
    EXPECT_TRUE(log.Contains(c.warning));
  }
}

// The refill runs a day from the last free key, across the calendar's midnight; a clock set back
// waits at most one more day from the moment it was set back, and a clock set forward refills
// once, however many days it skipped.
TEST_F(KeysTest, TheRefillComesADayLaterWhateverTheClockDoes) {
  const auto late = *Kavro::SetClock::ParseIso("2027-01-04T23:30");
  KeyPurse::Start(late);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(KeyPurse::SpendOne(late), Spent::free);
  struct Step {
    const char* what;
    KeyPurse::Clock::duration at;  // from the last spend
    int keys;
  } steps[] = {
      {"past midnight: a new calendar day is not a day", hours(1), 0},
      {"a minute before the day is up", hours(24) - std::chrono::minutes(1), 0},
      {"the day is up", hours(24), 3},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    KeyPurse::Start(late + s.at);
    EXPECT_EQ(KeyPurse::FreeKeys(), s.keys);
  }
  for (int k = 0; k < 3; ++k) EXPECT_EQ(KeyPurse::SpendOne(late + hours(24)), Spent::free);
  // Set back three days: no refill, and the wait is one day from the moment set back.
  const auto back = late + hours(24) - hours(72);
  KeyPurse::Start(back);
  EXPECT_EQ(KeyPurse::FreeKeys(), 0);
  EXPECT_EQ(*KeyPurse::RefillAt(), back + hours(24));
  KeyPurse::Start(back + hours(24));
  EXPECT_EQ(KeyPurse::FreeKeys(), 3);
  // Set forward a month: three keys, not thirty days' worth.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(KeyPurse::SpendOne(back + hours(24)), Spent::free);
  KeyPurse::Start(back + hours(24 * 31));
  EXPECT_EQ(KeyPurse::Total(), 3);
}

TEST(KeyTime, TextRoundTripsAndAnythingElseIsRefused) {
  const auto t = KeyPurse::Clock::from_time_t(1'800'000'000);
  EXPECT_EQ(KeyPurse::ParseTime(KeyPurse::TimeText(t)), t);
  for (const char* bad : {"", "tomorrow", "2026-13-45 99:99:99", "2026-12-25 07:30:00 junk",
                          "2026-12-25", "2026-02-31 10:00:00"})
    EXPECT_FALSE(KeyPurse::ParseTime(bad)) << bad;
}

// The key label on a canvas as a player sees it through a day: three free keys on a first start,
// a countdown once they are spent, ad keys from a video, the refill noticed by the 30 s tick.
TEST_F(KeysTest, TheLabelFollowsTheStockThroughADay) {
  engine::Engine eng;
  engine::GameObject* canvas = eng.CreateObject("Canvas");
  auto* label = eng.CreateObject("Keys", &canvas->transform())->AddComponent<engine::Text>();
  canvas->SetActive(false);
  auto* timer = canvas->AddComponent<Kavro::KeyTimer>();
  // Half a second past a whole one: the stored refill moment keeps whole seconds only.
  KeyPurse::Clock::time_point now = now_ + std::chrono::milliseconds(500);
  timer->now = [&now] { return now; };
  timer->free_NeedTime = label;
  canvas->SetActive(true);
  eng.RunFrames(1);
  EXPECT_EQ(label->text, "Free×3");

  for (int k = 0; k < 3; ++k) EXPECT_TRUE(timer->SpendForSpin());
  EXPECT_EQ(label->text, "23:59 ");
  EXPECT_FALSE(timer->SpendForSpin());

  testing_support::WatchedAds ads;
  Kavro::AdService::Set(&ads);
  timer->GetADSKey();
  Kavro::AdService::Set(nullptr);
  EXPECT_EQ(label->text, "Free×3");
  EXPECT_EQ(KeyPurse::AdKeys(), 3);
  timer->GetADSKey();  // no video ready: nothing
  EXPECT_EQ(KeyPurse::AdKeys(), 3);
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(timer->SpendForSpin());
  EXPECT_EQ(PlayerPrefs::GetInt(KeyPurse::kFreeKey), 0) << "ad keys went after the free ones";

  now += hours(2);
  eng.RunSeconds(KeyTimer::kCountdownSeconds + 0.1f);
  EXPECT_EQ(label->text, "21:59 ");
  now += hours(22);
  eng.RunSeconds(KeyTimer::kCountdownSeconds + 0.1f);
  EXPECT_EQ(label->text, "Free×3");
  EXPECT_EQ(KeyPurse::FreeKeys(), 3);
}

}  // namespace
