// The coasting wheel and the coin roll: each rests inside the segment it drew whatever the frame
// rate, pays that segment once through the ledger, shows the odds its draw uses, refuses a spin
// it cannot be paid for without touching the save, and a spin either left open by a killed game
// is finished from its own wheel's table. The prize tables reject a roll that is not a wheel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/type_factory.h"
#include "economy/coasting_wheel.h"
#include "economy/key_purse.h"
#include "economy/lucky_turntable.h"
#include "economy/prize_roll.h"
#include "economy/reward_list.h"
#include "economy/wheel_prizes.h"
#include "economy/wheel_purse.h"
#include "economy/wheel_spin_ledger.h"
#include "engine/core/engine.h"
#include "engine/core/json_file.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/ui_types.h"
#include "screens/coin_purse.h"
#include "tests/economy/wheel_test_support.h"

namespace coin_wheels_test {
namespace {

using engine::PlayerPrefs;
using Kavro::CoastingWheel;
using Kavro::CoinPurse;
using Kavro::PrizeRoll;
using Kavro::RewardLists;
using Kavro::WheelPrizes;
using Kavro::WheelPurse;
using Kavro::WheelSpinLedger;

// Checks wheels from outside, through their labels, resting angle and what the preferences store
// holds afterwards. For a spin, the fixture opens an empty store, a builder puts a wheel on a page
// in a new engine, the test sets coins and keys, starts the spin and runs frames until it rests.
// The spin ledger then names the drawn segment, and the reward lists turn that into the expected
// coins. The store outlives each engine, so coins and keys carry over to the next wheel unless a
// test sets them again. The table test at the end only parses JSON and needs neither engine nor
// store.
std::filesystem::path Assets() {
  return std::filesystem::path(KAVRO_TEST_FIXTURES) / "economy";
}

class CoinWheelsTest : public ::testing::Test {
 protected:
  // The process id in the folder name keeps test processes running side by side out of each
  // other's saves. The folder is wiped first in case an earlier run left one behind, and the store
  // is closed before it is opened because PlayerPrefs is shared by the whole process.
  CoinWheelsTest() {
    dir_ =
        std::filesystem::temp_directory_path() / ("kavro_coinwheels_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    PlayerPrefs::Close();
    EXPECT_TRUE(PlayerPrefs::Open(dir_ / "prefs.sqlite"));
  }
  ~CoinWheelsTest() override {
    // The engine goes first, while the store is still open: a page that goes away in mid-spin may
    // still pay, and that payment is a write. The store is closed before its folder is deleted.
    eng_.reset();
    PlayerPrefs::Close();
    std::filesystem::remove_all(dir_);
  }

  // Replaces the engine, so wheel and page pointers from an earlier call dangle afterwards. The
  // old engine is destroyed before the new one is built, so two never exist together. The seed
  // makes a run's draws repeatable; the saved preferences are left as they were.
  void MakeEngine(uint32_t seed) {
    eng_.reset();
    engine::EngineConfig config;
    config.assets = Assets();
    config.seed = seed;
    eng_ = std::make_unique<engine::Engine>(config);
    kavro_app::RegisterAllTypes(eng_->types());
  }
  engine::Text* AddText(engine::GameObject* page, const char* name) {
    return eng_->CreateObject(name, &page->transform())->AddComponent<engine::Text>();
  }
  CoastingWheel* MakeCoasting(uint32_t seed) {
    MakeEngine(seed);
    auto* page = eng_->CreateObject("Coasting");
    // The page stays inactive while the component is added and its labels are assigned, so the
    // wheel first wakes with its fields filled in. The single frame after activation lets it
    // finish starting before a test touches it.
    page->SetActive(false);
    auto* wheel = eng_->CreateObject("Face", &page->transform())->AddComponent<CoastingWheel>();
    wheel->statusText = AddText(page, "Status");
    wheel->oddsText = AddText(page, "Odds");
    page->SetActive(true);
    eng_->RunFrames(1);
    return wheel;
  }
  PrizeRoll* MakeRoll(uint32_t seed) {
    MakeEngine(seed);
    auto* page = eng_->CreateObject("Roll");
    page->SetActive(false);
    // Here the component sits on the page itself and turns a child panel, unlike the coasting
    // wheel, which sits on the face. Deactivating the roll's own object therefore closes the whole
    // page.
    auto* roll = page->AddComponent<PrizeRoll>();
    roll->RollPanel = eng_->CreateObject("Face", &page->transform());
    roll->resultTxt = AddText(page, "Status");
    roll->oddsText = AddText(page, "Odds");
    page->SetActive(true);
    eng_->RunFrames(1);
    return roll;
  }
  template <class Wheel>
  bool RunToRest(Wheel& wheel, float dt) {
    // The limit counts simulated seconds, not real ones, so it means the same at every frame rate:
    // about 3600 frames at 1/60 s and 1200 at 1/20 s. A false result means the wheel never came to
    // rest.
    for (float t = 0; t < 60; t += dt) {
      eng_->RunFrames(1, dt);
      if (!wheel.Turning()) return true;
    }
    return false;
  }
  // Dereferences the current lists without a check, so call it only once MakeEngine has run.
  const RewardLists& Lists() const { return *RewardLists::Current(); }
  std::map<std::string, std::string> Saved() const {
    return wheel_test_support::SavedRows(dir_ / "prefs.sqlite");
  }
  void Keys(int free, int ads) {
    PlayerPrefs::SetInt(Kavro::KeyPurse::kFreeKey, free);
    PlayerPrefs::SetInt(Kavro::KeyPurse::kAdKey, ads);
    // The refill lies five hours ahead: not yet due, so a stock of zero stays zero during the
    // test, and less than a day away, so it is not treated as a damaged save.
    PlayerPrefs::SetString(
        Kavro::KeyPurse::kRefillKey,
        Kavro::KeyPurse::TimeText(std::chrono::system_clock::now() + std::chrono::hours(5)));
  }

  std::unique_ptr<engine::Engine> eng_;
  std::filesystem::path dir_;
};

using wheel_test_support::ShownShares;

// Coin spins with exactly the price, on many seeds and frame rates: the spin lasts 3 to 4 s,
// the wheel rests inside the drawn segment's rest range, and the balance ends at the prize.
TEST_F(CoinWheelsTest, TheCoastingWheelRestsInsideTheDrawnSegmentAndPaysIt) {
  const float rates[] = {1.0f / 60, 1.0f / 30, 1.0f / 20, 1.0f / 144};
  std::set<int> seen;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    CoastingWheel* wheel = MakeCoasting(seed);
    const int price = Lists().coastingSpinCoins;
    // With exactly the price in the purse the balance drops to 0 as the spin starts, so whatever
    // it holds at the end is the prize alone.
    PlayerPrefs::SetInt(CoinPurse::kCoinKey, price);
    wheel->GetMoneyRdmTime();
    ASSERT_TRUE(wheel->Turning()) << wheel->statusText->text;
    EXPECT_EQ(CoinPurse::Balance(), 0);
    EXPECT_GE(wheel->rdm_Time, CoastingWheel::kShortestSpin - 1e-3f);
    EXPECT_LE(wheel->rdm_Time, CoastingWheel::kLongestSpin + 1e-3f);
    EXPECT_EQ(WheelSpinLedger::Read().state, WheelSpinLedger::kDrawn) << "drawn as it starts";
    // Seeds 1 to 40 taken modulo 4 give each of the four frame rates ten seeds.
    ASSERT_TRUE(RunToRest(*wheel, rates[seed % 4]));
    const WheelSpinLedger::Spin spin = WheelSpinLedger::Read();
    EXPECT_EQ(spin.state, WheelSpinLedger::kNone);
    EXPECT_EQ(spin.kind, WheelSpinLedger::kCoasting);
    // A finished spin goes back to kNone, but the ledger still holds its kind and segment, which
    // is how the test learns what was drawn.
    const Kavro::WheelSegment& seg = Lists().segments[static_cast<size_t>(spin.segment)];
    // Goes the opposite way from the draw, from the resting angle back to a segment, so a wheel
    // that paid correctly but stopped on another segment fails here.
    EXPECT_EQ(WheelPrizes::SegmentAt(wheel->angle()), spin.segment) << wheel->angle();
    EXPECT_GE(wheel->angle(), seg.restFrom - 0.01f);
    EXPECT_LE(wheel->angle(), seg.restTo + 0.01f);
    // No rare items on this wheel: every segment pays its coins.
    EXPECT_EQ(CoinPurse::Balance(), seg.coins);
    seen.insert(spin.segment);
  }
  // If every seed drew the same segment, the checks above would have covered just one resting
  // place.
  EXPECT_GE(seen.size(), 3u) << "the seeds all drew alike";
}

TEST_F(CoinWheelsTest, TheRollRestsOnTheDrawnSlotAndPaysItsCoinsForOneKey) {
  const float rates[] = {1.0f / 60, 1.0f / 30, 1.0f / 20, 1.0f / 144};
  std::set<int> seen;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    PrizeRoll* roll = MakeRoll(seed);
    // Starting from 7 coins rather than 0 shows that the prize is added to the balance and does
    // not replace it.
    PlayerPrefs::SetInt(CoinPurse::kCoinKey, 7);
    Keys(1, 0);
    roll->StartTurnWheel();
    ASSERT_TRUE(roll->Turning()) << roll->resultTxt->text;
    EXPECT_EQ(Kavro::KeyPurse::FreeKeys(), 0);
    ASSERT_TRUE(RunToRest(*roll, rates[seed % 4]));
    const WheelSpinLedger::Spin spin = WheelSpinLedger::Read();
    EXPECT_EQ(spin.state, WheelSpinLedger::kNone);
    EXPECT_EQ(spin.kind, WheelSpinLedger::kRoll);
    // The segment is a zero-based index into the table, while the slot is a position from 1 to 6
    // on the roll. The two are compared through the table entry and must not be swapped.
    const Kavro::WheelSegment& seg = Lists().rollSegments[static_cast<size_t>(spin.segment)];
    EXPECT_EQ(roll->rollID, seg.slot);
    EXPECT_EQ(WheelPrizes::RollSlotAt(roll->angle()), seg.slot) << roll->angle();
    EXPECT_EQ(CoinPurse::Balance(), 7 + seg.coins);
    EXPECT_EQ(roll->resultTxt->text, "You got " + std::to_string(seg.coins) + " Coins!");
    seen.insert(seg.slot);
  }
  EXPECT_GE(seen.size(), 3u) << "the seeds all drew alike";
}

// The roll draws an integer 0..99: 0-1 the 10000, 2-3 the 7000, 4-10 the 3800, 11-30 the 2600,
// 31-60 the 1200 and 61-99 the 500 coins.
TEST_F(CoinWheelsTest, TheRollsDrawEdgesFallAsItsOddsSay) {
  MakeEngine(1);
  const auto& roll = Lists().rollSegments;
  const std::pair<int, int> cases[] = {{0, 10000}, {1, 10000}, {2, 7000},  {3, 7000},
                                       {4, 3800},  {10, 3800}, {11, 2600}, {30, 2600},
                                       {31, 1200}, {60, 1200}, {61, 500},  {99, 500}};
  // SegmentFor counts from 1 while the draw counts from 0, hence r + 1. A draw of 10 is looked up
  // as 11, the last value of the 3800 coins, whose share is the seven draws 4 to 10.
  for (const auto& [r, coins] : cases)
    EXPECT_EQ(
        roll[static_cast<size_t>(WheelPrizes::SegmentFor(roll, static_cast<float>(r + 1)))].coins,
        coins)
        << r;
  // Every value the draw can give lands on one of the six, and each share is its count.
  std::map<int, int> counts;
  for (int r = 0; r < 100; ++r) ++counts[WheelPrizes::SegmentFor(roll, static_cast<float>(r + 1))];
  // A segment that no draw reached has no entry here, but the 100 draws match shares that must add
  // up to 100, so a gap in one segment shows as a surplus in another.
  for (const auto& [segment, n] : counts)
    EXPECT_EQ(n, roll[static_cast<size_t>(segment)].share) << "segment " << segment;
}

TEST_F(CoinWheelsTest, EachPageShowsTheOddsItsDrawUses) {
  CoastingWheel* wheel = MakeCoasting(1);
  std::vector<double> shown = ShownShares(wheel->oddsText->text);
  ASSERT_EQ(shown.size(), Lists().segments.size());
  // Shares are compared by position, so the label has to list them in table order. The size is
  // asserted first so that the index stays inside both lists.
  for (size_t k = 0; k < shown.size(); ++k) EXPECT_DOUBLE_EQ(shown[k], Lists().segments[k].share);
  EXPECT_EQ(wheel->oddsText->text.find("Rare"), std::string::npos) << "no rare items here";
  // This destroys the engine that owns the coasting wheel, so everything read from that wheel has
  // to be checked before this line.
  PrizeRoll* roll = MakeRoll(1);
  shown = ShownShares(roll->oddsText->text);
  ASSERT_EQ(shown.size(), Lists().rollSegments.size());
  for (size_t k = 0; k < shown.size(); ++k)
    EXPECT_DOUBLE_EQ(shown[k], Lists().rollSegments[k].share);
}

TEST_F(CoinWheelsTest, ASpinThatCannotBePaidForChangesNothing) {
  struct Case {
    const char* what;
    bool roll;
    int coins, freeKeys, adKeys;
    bool withKey;
    const char* says;
  } cases[] = {
      {"one coin short of the coasting price", false, 9999, 3, 0, false,
       "A spin costs 10000 coins; you have 9999."},
      {"coasting, no key", false, 50000, 0, 0, true, "No keys left. Free keys come back in"},
      {"roll, no key", true, 50000, 0, 0, true, "No keys left. Free keys come back in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt(CoinPurse::kCoinKey, c.coins);
    Keys(c.freeKeys, c.adKeys);
    // Taken before the page is built, so opening the page must leave the save alone as well as the
    // refused spin.
    const auto before = Saved();
    bool turning = false;
    std::string says;
    if (c.roll) {
      PrizeRoll* roll = MakeRoll(3);
      roll->StartTurnWheel();
      // Six seconds is longer than the longest spin, so a payout arriving late would still be
      // caught.
      eng_->RunSeconds(6);
      turning = roll->Turning();
      says = roll->resultTxt->text;
    } else {
      CoastingWheel* wheel = MakeCoasting(3);
      c.withKey ? wheel->GetKeyRdmTime() : wheel->GetMoneyRdmTime();
      eng_->RunSeconds(6);
      turning = wheel->Turning();
      says = wheel->statusText->text;
    }
    EXPECT_FALSE(turning);
    EXPECT_EQ(Saved(), before);
    // Only a part of the message is matched, because the time left until the refill follows the
    // real clock.
    EXPECT_NE(says.find(c.says), std::string::npos) << says;
  }
}

// A page closed mid-spin pays there and then; a spin paid for and never drawn (the game killed
// between the two commits) is drawn from its own wheel's table at the next start.
TEST_F(CoinWheelsTest, AnOpenSpinFinishesFromItsOwnWheelsTable) {
  PrizeRoll* roll = MakeRoll(5);
  PlayerPrefs::SetInt(CoinPurse::kCoinKey, 0);
  Keys(2, 0);
  roll->StartTurnWheel();
  eng_->RunSeconds(1);
  // One second in, the roll is still turning. Closing the page has to settle the spin at once,
  // with no further frame run before the ledger is read.
  roll->gameObject().SetActive(false);
  WheelSpinLedger::Spin spin = WheelSpinLedger::Read();
  EXPECT_EQ(spin.state, WheelSpinLedger::kNone);
  const int paid = Lists().rollSegments[static_cast<size_t>(spin.segment)].coins;
  EXPECT_EQ(CoinPurse::Balance(), paid);

  std::set<int> rollCoins, coastingCoins;
  for (const auto& s : Lists().rollSegments) rollCoins.insert(s.coins);
  for (const auto& s : Lists().segments) coastingCoins.insert(s.coins);
  for (const auto kind : {WheelSpinLedger::kRoll, WheelSpinLedger::kCoasting}) {
    SCOPED_TRACE(kind);
    // Read anew for each kind, since the prize from the first one stays in the balance.
    const int before = CoinPurse::Balance();
    // The callback stands in for the charge and reports success without taking anything. That
    // leaves a spin paid for but not drawn, just as a kill between the two commits would.
    ASSERT_TRUE(WheelSpinLedger::Pay(kind, [] { return true; }));
    const WheelSpinLedger::Payout payout = WheelPurse::FinishOpenSpin();
    EXPECT_TRUE(payout.paid);
    EXPECT_FALSE(payout.item);
    EXPECT_EQ(WheelSpinLedger::Read().state, WheelSpinLedger::kNone);
    EXPECT_EQ(CoinPurse::Balance(), before + payout.coins);
    // The draw is random, so the test asks whether the amount occurs in that wheel's own table
    // instead of expecting a fixed sum.
    EXPECT_TRUE((kind == WheelSpinLedger::kRoll ? rollCoins : coastingCoins).count(payout.coins))
        << payout.coins;
    EXPECT_FALSE(WheelPurse::FinishOpenSpin().paid) << "paid once";
  }
}

// The shop opened over the level stops the game's time, and the Rare tab opens the wheels over
// the shop: every wheel still turns, comes to rest and pays (else its window could never close).
TEST_F(CoinWheelsTest, EveryWheelFinishesWhileTheGamesTimeStandsStill) {
  for (int wheel = 0; wheel < 3; ++wheel) {
    SCOPED_TRACE("wheel " + std::to_string(wheel));
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt(CoinPurse::kCoinKey, 0);
    Keys(1, 0);
    // The lucky wheel reports its progress as a state and the others through Turning, so one
    // callable hides the difference. It holds a raw pointer that is good only until the next
    // engine is built.
    std::function<bool()> turning;
    if (wheel == 0) {
      MakeEngine(9);
      auto* page = eng_->CreateObject("Wheel");
      auto* lucky = page->AddComponent<Kavro::LuckyTurntable>();
      lucky->node = eng_->CreateObject("Face", &page->transform());
      eng_->RunFrames(1);
      engine::Time::SetTimeScale(0);
      lucky->GetKeyRdmTime();
      turning = [lucky] { return lucky->CurState() != Kavro::LuckyTurntable::State::None; };
    } else if (wheel == 1) {
      CoastingWheel* coasting = MakeCoasting(9);
      engine::Time::SetTimeScale(0);
      coasting->GetKeyRdmTime();
      turning = [coasting] { return coasting->Turning(); };
    } else {
      PrizeRoll* roll = MakeRoll(9);
      engine::Time::SetTimeScale(0);
      roll->StartTurnWheel();
      turning = [roll] { return roll->Turning(); };
    }
    ASSERT_TRUE(turning());
    // With a time scale of 0 the scaled frame time is zero, so a wheel advances only if it uses
    // unscaled time. The loop stops after 1200 frames, which is 20 s.
    for (int frame = 0; frame < 60 * 20 && turning(); ++frame) eng_->RunFrames(1, 1.0f / 60);
    EXPECT_FALSE(turning()) << "still turning after 20 s";
    const WheelSpinLedger::Spin spin = WheelSpinLedger::Read();
    EXPECT_EQ(spin.state, WheelSpinLedger::kNone);
    // The purse began at 0, and the ledger's own coin figure is used because the three wheels draw
    // from different tables.
    EXPECT_EQ(CoinPurse::Balance(), spin.coins);
    EXPECT_EQ(Kavro::KeyPurse::FreeKeys(), 0);
  }
}

TEST(RollTable, AMalformedRollIsNamedByItsField) {
  // Starts from the valid fixture file and replaces only its roll, so any error must come from the
  // roll under test.
  const auto lists = [](const std::string& roll) {
    const auto file = Assets() / RewardLists::kResource;
    engine::Json json = engine::JsonFile::Parse(engine::JsonFile::ReadFile(file), file.string());
    json["roll"] = engine::Json::parse(roll);
    return json;
  };
  // Holds five entries despite its name, with shares adding up to 90. Each case appends its own
  // sixth: a share of 10 completes 100 and 11 makes 101. The repeated slot still totals 100, so
  // the slot is its only fault.
  const std::string six =
      R"({"slot": 1, "share": 50, "coins": 1}, {"slot": 2, "share": 10, "coins": 1},
         {"slot": 3, "share": 10, "coins": 1}, {"slot": 4, "share": 10, "coins": 1},
         {"slot": 5, "share": 10, "coins": 1})";
  const std::pair<std::string, std::string> cases[] = {
      {R"({"segments": [)" + six + R"(, {"slot": 6, "share": 10, "coins": 1}]})", ""},
      {R"({"segments": [)" + six + R"(, {"slot": 5, "share": 10, "coins": 1}]})",
       "roll.segments[5].slot: another segment sits there"},
      {R"({"segments": [)" + six + R"(, {"slot": 6, "share": 11, "coins": 1}]})",
       "roll.segments: the shares add up to 101"},
      {R"({"segments": [)" + six + R"(, {"slot": 7, "share": 10, "coins": 1}]})",
       "roll.segments[5].slot: must lie in 1..6"},
      {R"({"segments": [)" + six + R"(, {"share": 10, "coins": 1}]})",
       "roll.segments[5].slot: missing"},
      {R"({"segments": [)" + six + R"(]})", "roll.segments: expected a list of 6 entries"},
  };
  for (const auto& [roll, error] : cases) {
    SCOPED_TRACE(roll);
    try {
      const RewardLists parsed = RewardLists::Parse(lists(roll), "lists.json");
      EXPECT_EQ(error, "") << "accepted";
      EXPECT_EQ(parsed.rollSegments.size(), 6u);
    } catch (const engine::LoadError& e) {
      // Without this check a valid roll that was rejected would pass, because the search below
      // would then look for nothing more than the file name prefix.
      EXPECT_NE(error, "");
      EXPECT_NE(std::string(e.what()).find("lists.json: " + error), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace coin_wheels_test
