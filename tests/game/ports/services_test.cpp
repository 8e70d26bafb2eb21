// The services struct and the clock service every time rule reads.
#include <gtest/gtest.h>

#include <ctime>

#include "engine/core/engine.h"
#include "game/level/level_context.h"
#include "game/ports/clock.h"
#include "game/ports/game_services.h"
#include "game/ports/screen_flow.h"

namespace {

using Kavro::SetClock;

// Time text is read as local time or refused, a set clock runs on from its start, and services
// provided by an engine take the installs made while it is there. The clock tests compare against
// bounds, since real time passes between the calls. The services test depends on scope: the engine
// and its set are gone before the last checks.
TEST(ClockTest, ParsesLocalTimesAndRefusesTheRest) {
  struct Case {
    const char* text;
    bool ok;
  };
  // The two 29 February rows differ only in the year: 2028 is a leap year and 2027 is not. A date
  // without a time and a trailing zone letter are refused too.
  const Case cases[] = {
      {"2027-01-04T10:30:00", true}, {"2027-01-04 10:30", true},
      {"2028-02-29T00:00", true},    {"2027-02-29T00:00", false},
      {"2027-13-01T00:00", false},   {"2027-01-04T24:00", false},
      {"2027-01-04", false},         {"", false},
      {"tomorrow", false},           {"2027-01-04T10:30:00Z", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SetClock::ParseIso(c.text).has_value(), c.ok) << c.text;

  const auto t = SetClock::ParseIso("2027-01-04T10:30:15");
  ASSERT_TRUE(t);
  const std::time_t seconds = std::chrono::system_clock::to_time_t(*t);
  std::tm local{};
  // Turned back with the machine's own zone, so the check holds wherever it runs.
  localtime_r(&seconds, &local);
  EXPECT_EQ(local.tm_hour, 10);
  EXPECT_EQ(local.tm_min, 30);
  EXPECT_EQ(local.tm_sec, 15);
}

TEST(ClockTest, ASetClockStartsWhereItIsSetRunsOnAndShifts) {
  const auto start = *SetClock::ParseIso("2027-01-04T10:00");
  SetClock clock(start);
  EXPECT_GE(clock.Wall(), start);
  EXPECT_LT(clock.Wall(), start + std::chrono::seconds(5));
  clock.Shift(std::chrono::hours(24));
  EXPECT_GE(clock.Wall(), start + std::chrono::hours(24));
  const double before = clock.MonotonicSeconds();
  // 24 hours forward and then 48 back leaves the wall clock about a day before its start, while
  // the monotonic reading must not drop.
  clock.Shift(-std::chrono::hours(48));
  EXPECT_GE(clock.MonotonicSeconds(), before) << "setting the wall clock back never runs time back";
}

struct CountingFlow : Kavro::ScreenFlow {
  Kavro::GameState state() const override { return Kavro::GameState::mainView; }
  void StateDidChange(Kavro::GameState) override {}
  void LevelCompleted(int, bool) override {}
};

TEST(GameServicesTest, AnEngineThatProvidesServicesKeepsWhatIsInstalledOnIt) {
  Kavro::GameServices& outside = Kavro::GameServices::Current();
  EXPECT_EQ(outside.screens, nullptr);
  CountingFlow flow;
  {
    engine::Engine eng;
    Kavro::GameServices mine = Kavro::GameServices::Nulls();
    eng.Provide(&mine);
    Kavro::LevelContext level;
    level.Install();
    Kavro::ScreenFlow::Set(&flow);
    EXPECT_EQ(mine.level, &level);
    EXPECT_EQ(mine.screens, &flow);
    EXPECT_EQ(Kavro::LevelContext::Current(), &level);
    EXPECT_EQ(outside.screens, nullptr) << "the process's own set is left alone";
    // Withdrawn by hand because `mine` is declared after the engine and so is destroyed before it.
    eng.Provide<Kavro::GameServices>(nullptr);
  }
  EXPECT_EQ(Kavro::ScreenFlow::Current(), nullptr);
  EXPECT_EQ(Kavro::LevelContext::Current(), nullptr);
}

}  // namespace
