// The lucky wheel: the draw pays each segment as often as the odds on the wheel's page say, the
// wheel always comes to rest inside the segment drawn (whatever the frame rate), each spin's
// payment, draw and payout add up on the balance, and a spin refused for want of coins or keys
// changes nothing in the save.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/type_factory.h"
#include "economy/key_purse.h"
#include "economy/lucky_turntable.h"
#include "economy/reward_list.h"
#include "economy/wheel_prizes.h"
#include "economy/wheel_spin_ledger.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/ui_types.h"
#include "screens/coin_purse.h"
#include "tests/economy/wheel_test_support.h"

namespace {

using engine::PlayerPrefs;
using Kavro::LuckyTurntable;
using Kavro::RewardLists;
using Kavro::WheelPrizes;
using Kavro::WheelSpinLedger;

std::filesystem::path Assets() {
  return std::filesystem::path(KAVRO_TEST_FIXTURES) / "economy";
}

const RewardLists& Lists() {
  static const RewardLists lists = [] {
    engine::EngineConfig config;
    config.assets = Assets();
    engine::Engine eng(config);
    return *RewardLists::Current();
  }();
  return lists;
}

TEST(WheelDraw, TheTableEdgesFallAsTheOddsSay) {
  const auto& s = Lists().segments;
  const std::pair<float, int> cases[] = {{0.0f, 0},   {1.0f, 0},   {1.01f, 1}, {55.0f, 1},
                                         {55.01f, 2}, {70.5f, 3},  {71.5f, 4}, {82.0f, 5},
                                         {82.5f, 6},  {82.51f, 7}, {100.0f, 7}};
  for (const auto& [r, segment] : cases) EXPECT_EQ(WheelPrizes::SegmentFor(s, r), segment) << r;
}

// 400,000 seeded draws: each segment's share of them lies within five standard errors of its
// odds (for the 0.5 % segment, 0.056 percentage points; for the 54 % one, 0.39).
TEST(WheelDraw, DrawFrequenciesMatchTheOddsShownOnTheWheel) {
  const auto& segments = Lists().segments;
  constexpr int kDraws = 400'000;
  std::vector<int> hits(segments.size());
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    engine::Random rnd(seed);
    for (int k = 0; k < kDraws / 4; ++k)
      ++hits[static_cast<size_t>(WheelPrizes::SegmentFor(segments, rnd.Range(0.0f, 100.0f)))];
  }
  for (size_t k = 0; k < segments.size(); ++k) {
    const double p = segments[k].share / 100.0;
    const double seen = static_cast<double>(hits[k]) / kDraws;
    EXPECT_NEAR(seen, p, 5 * std::sqrt(p * (1 - p) / kDraws)) << "segment " << k;
  }
}

class WheelTest : public ::testing::Test {
 protected:
  WheelTest() {
    dir_ = std::filesystem::temp_directory_path() / ("kavro_wheel_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    PlayerPrefs::Close();
    EXPECT_TRUE(PlayerPrefs::Open(dir_ / "prefs.sqlite"));
  }
  ~WheelTest() override {
    eng_.reset();
    PlayerPrefs::Close();
    std::filesystem::remove_all(dir_);
  }

  LuckyTurntable* MakeWheel(uint32_t seed) {
    eng_.reset();
    engine::EngineConfig config;
    config.assets = Assets();
    config.seed = seed;
    eng_ = std::make_unique<engine::Engine>(config);
    kavro_app::RegisterAllTypes(eng_->types());
    auto* page = eng_->CreateObject("Wheel");
    page->SetActive(false);
    auto* wheel = page->AddComponent<LuckyTurntable>();
    wheel->node = eng_->CreateObject("Face", &page->transform());
    wheel->statusText =
        eng_->CreateObject("Status", &page->transform())->AddComponent<engine::Text>();
    wheel->oddsText = eng_->CreateObject("Odds", &page->transform())->AddComponent<engine::Text>();
    page->SetActive(true);
    eng_->RunFrames(1);
    return wheel;
  }

  // Runs the wheel at `dt` a frame until it rests; false when it is still turning after a minute.
  bool RunToRest(LuckyTurntable& wheel, float dt) {
    for (float t = 0; t < 60; t += dt) {
      eng_->RunFrames(1, dt);
      if (wheel.CurState() == LuckyTurntable::State::None) return true;
    }
    return false;
  }

  std::map<std::string, std::string> Saved() const {
    return wheel_test_support::SavedRows(dir_ / "prefs.sqlite");
  }

  std::unique_ptr<engine::Engine> eng_;
  std::filesystem::path dir_;
};

using wheel_test_support::ShownShares;

TEST_F(WheelTest, ThePageShowsTheOddsTheDrawUses) {
  LuckyTurntable* wheel = MakeWheel(1);
  const std::vector<double> shown = ShownShares(wheel->oddsText->text);
  ASSERT_EQ(shown.size(), Lists().segments.size()) << wheel->oddsText->text;
  for (size_t k = 0; k < shown.size(); ++k)
    EXPECT_DOUBLE_EQ(shown[k], Lists().segments[k].share) << "segment " << k;
}

// Coin spins on many seeds and frame rates: the wheel rests inside the segment drawn, within its
// rest range, and the balance moves by the prize less the price.
TEST_F(WheelTest, EverySpinRestsInsideTheDrawnSegmentAndPaysIt) {
  const float rates[] = {1.0f / 60, 1.0f / 30, 1.0f / 20, 1.0f / 144};
  std::map<int, int> segmentsSeen;
  for (uint32_t seed = 1; seed <= 48; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    LuckyTurntable* wheel = MakeWheel(seed);
    PlayerPrefs::SetInt(Kavro::CoinPurse::kCoinKey, 1000);
    wheel->GetMoneyRdmTime();
    ASSERT_EQ(wheel->CurState(), LuckyTurntable::State::Start) << wheel->statusText->text;
    EXPECT_EQ(Kavro::CoinPurse::Balance(), 0);
    ASSERT_TRUE(RunToRest(*wheel, rates[seed % 4]));
    const WheelSpinLedger::Spin spin = WheelSpinLedger::Read();
    EXPECT_EQ(spin.state, WheelSpinLedger::kNone) << "paid out";
    const Kavro::WheelSegment& seg = Lists().segments[static_cast<size_t>(spin.segment)];
    EXPECT_EQ(WheelPrizes::SegmentAt(wheel->angle()), spin.segment) << wheel->angle();
    EXPECT_GE(wheel->angle(), seg.restFrom - 1.0f);
    EXPECT_LE(wheel->angle(), seg.restTo + 1.0f);
    // No shop here: a rare segment pays its coins.
    EXPECT_EQ(Kavro::CoinPurse::Balance(), seg.coins);
    ++segmentsSeen[spin.segment];
  }
  EXPECT_GE(segmentsSeen.size(), 3u) << "the seeds all drew alike";
}

TEST_F(WheelTest, ASpinWithTooFewCoinsOrNoKeysChangesNothing) {
  const auto now = std::chrono::system_clock::now();
  struct Case {
    const char* what;
    int coins, freeKeys, adKeys;
    bool withKey;
    const char* says;
  } cases[] = {
      {"999 coins for a coin spin", 999, 3, 0, false, "A spin costs 1000 coins; you have 999."},
      {"no coins at all", 0, 3, 2, false, "A spin costs 1000 coins; you have 0."},
      {"no key, refill pending", 5000, 0, 0, true, "No keys left. Free keys come back in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt(Kavro::CoinPurse::kCoinKey, c.coins);
    PlayerPrefs::SetInt(Kavro::KeyPurse::kFreeKey, c.freeKeys);
    PlayerPrefs::SetInt(Kavro::KeyPurse::kAdKey, c.adKeys);
    PlayerPrefs::SetString(Kavro::KeyPurse::kRefillKey,
                           Kavro::KeyPurse::TimeText(now + std::chrono::hours(5)));
    LuckyTurntable* wheel = MakeWheel(7);
    const auto before = Saved();
    if (c.withKey)
      wheel->GetKeyRdmTime();
    else
      wheel->GetMoneyRdmTime();
    eng_->RunSeconds(8);
    EXPECT_EQ(wheel->CurState(), LuckyTurntable::State::None);
    EXPECT_EQ(Saved(), before);
    EXPECT_NE(wheel->statusText->text.find(c.says), std::string::npos) << wheel->statusText->text;
  }
}

// A key spin uses a free key first; the page closed mid-spin finishes the spin there and then.
TEST_F(WheelTest, AKeySpinClosedMidwayIsStillPaidOut) {
  LuckyTurntable* wheel = MakeWheel(11);
  PlayerPrefs::SetInt(Kavro::CoinPurse::kCoinKey, 0);
  Kavro::KeyPurse::Start(std::chrono::system_clock::now());
  wheel->GetKeyRdmTime();
  EXPECT_EQ(Kavro::KeyPurse::FreeKeys(), 2);
  eng_->RunSeconds(0.5f);
  EXPECT_EQ(WheelSpinLedger::Read().state, WheelSpinLedger::kPaid);
  wheel->gameObject().SetActive(false);
  const WheelSpinLedger::Spin spin = WheelSpinLedger::Read();
  EXPECT_EQ(spin.state, WheelSpinLedger::kNone);
  EXPECT_EQ(Kavro::CoinPurse::Balance(), Lists().segments[static_cast<size_t>(spin.segment)].coins);
  EXPECT_EQ(wheel->CurState(), LuckyTurntable::State::None);
}

}  // namespace
