// Coin rules and the shop's bookkeeping: a refused debit changes nothing, debits and credits
// start from the stored balance, and random shopping across restarts neither loses nor makes a
// coin. Also the catalogue's errors, each naming the file and the field.
#include <gtest/gtest.h>

#include "economy/shop_catalogue.h"
#include "engine/core/random.h"
#include "tests/economy/shop_fixture.h"

namespace shop_test {
namespace {

using engine::PlayerPrefs;
using Kavro::CoinPurse;

// Drives the coin purse through the preference store that holds the balance, then the shop entries
// that spend from it, and finally the catalogue parser. The purse tests seed the balance, call
// Debit or Credit, and read the result back from the store rather than from the purse. The random
// walk ties the parts together: it buys, watches videos and earns across restarts that keep the
// store, then works out the expected balance from ownership and catalogue prices. The catalogue
// tests feed small JSON texts with one fault to the parser and look inside the error message.
TEST_F(ShopTest, DebitAboveTheBalanceChangesNothing) {
  SetCoins(99);
  EXPECT_FALSE(CoinPurse::Debit(100));
  EXPECT_FALSE(CoinPurse::Debit(-5));
  EXPECT_EQ(Coins(), 99);
  EXPECT_TRUE(CoinPurse::Debit(99));
  EXPECT_EQ(Coins(), 0);
}

// Credits saturate at the cap, a negative credit or debit changes nothing, and a saved balance
// outside 0..cap is clamped (and written back) before anything is added or taken.
TEST_F(ShopTest, PurseArithmeticSaturatesAndNeverWraps) {
  constexpr int kCap = CoinPurse::kMaxBalance;
  // A row credits first and debits second, so `after` reflects both. Zero is an accepted amount
  // for either call, which lets a row exercise just one of them. The amounts are 64-bit so that
  // INT64_MAX reaches Credit whole. With INT32_MAX saved, the balance is first cut to the cap and
  // the debit of 1 then leaves kCap - 1; with -7 saved it is raised to 0, and the credit makes it
  // 10.
  struct Case {
    const char* what;
    int saved;
    int64_t credit, debit;
    bool credited, debited;
    int after;
  } cases[] = {
      {"ordinary", 100, 50, 30, true, true, 120},
      {"credit past the cap", kCap - 5, 100, 0, true, true, kCap},
      {"credit of int64 max", 0, INT64_MAX, 0, true, true, kCap},
      {"negative credit", 100, -50, 0, false, true, 100},
      {"negative debit", 100, 0, -50, true, false, 100},
      {"debit beyond the balance", 100, 0, 101, true, false, 100},
      {"saved above the cap", INT32_MAX, 0, 1, true, true, kCap - 1},
      {"saved negative", -7, 10, 0, true, true, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Written without CoinPurse::Refresh, so the purse has to clamp the bad figure itself when
    // Credit runs.
    PlayerPrefs::SetInt("CoinNuber", c.saved);
    EXPECT_EQ(CoinPurse::Credit(c.credit), c.credited);
    EXPECT_EQ(CoinPurse::Debit(c.debit), c.debited);
    EXPECT_EQ(Coins(), c.after);
  }
}

// The purse must reread the store before doing arithmetic. Working from the earlier 10 it would
// refuse the debit of 500; from the stored 510 it leaves 10, and the credit of 40 then makes 50.
TEST_F(ShopTest, CoinsWrittenStraightIntoTheStoreAreNotOverwritten) {
  SetCoins(10);
  PlayerPrefs::SetInt("CoinNuber", 510);  // a level-end award without a refresh
  EXPECT_TRUE(CoinPurse::Debit(500));
  EXPECT_EQ(Coins(), 10);
  CoinPurse::Credit(40);
  EXPECT_EQ(Coins(), 50);
}

// A conservation check with a fixed seed, so a failure repeats exactly. Six rounds of 25 actions
// mix taps on balls and vehicles, finished or abandoned videos, and awards.
TEST_F(ShopTest, RandomShoppingAcrossRestartsKeepsEveryCoin) {
  engine::Random rnd(20240611u);
  const int start = 40000;
  SetCoins(start);
  int earned = 0;
  for (int round = 0; round < 6; ++round) {
    // The store file outlives the restart, so balance, ownership and video counts carry over from
    // round to round.
    Restart();
    StartLevel(1 + rnd.Range(0, 30));
    // What the player owns now, and what that cost (owned from the start, level, video and
    // granted items cost nothing; nothing is granted here).
    for (int k = 0; k < 25; ++k) {
      // The upper bound of Range is exclusive: actions run 0..3 and the last branch takes 3, just
      // as BallCount() serves below as a bound for valid indices.
      const int action = rnd.Range(0, 4);
      if (action == 0) {
        const int n = rnd.Range(0, BallCount());
        Ball(n)->BuyTheBall();
      } else if (action == 1) {
        const int n = rnd.Range(0, CarCount());
        Car(n)->BuyTheCar();
      } else if (action == 2) {
        Ball(rnd.Range(0, BallCount()))->VideoFinished(rnd.Range(0, 2) == 1);
      } else {
        const int award = rnd.Range(0, 300);
        CoinPurse::Credit(award);
        // The sum holds only while credits stay under the cap, since a saturated credit still
        // returns true. At most 150 awards of 299 on top of 40000 give 84850.
        earned += award;
      }
    }
    ASSERT_GE(hud->switchedOnSkins.size(), 1u) << "every skin switched off in round " << round;
  }
  // Sum the prices of everything bought, from a fresh start of the store's view.
  Restart();
  StartLevel(1);
  const Kavro::ShopCatalogue* catalogue = Kavro::ShopCatalogue::Current();
  ASSERT_NE(catalogue, nullptr);
  int spent = 0;
  // Starts at 3 because the first three balls are owned from the first start, and the vehicle loop
  // starts at 1 for the same reason.
  for (int n = 3; n < BallCount(); ++n) {
    // The record is read instead of the live entry because an entry's needADSCount counts down to
    // 0 as videos are watched. An item unlocked by video would then look like one paid for in
    // coins. The price test also leaves out 1, which marks a level unlock.
    const auto& rec = catalogue->balls[static_cast<size_t>(n)];
    if (Ball(n)->owned() && rec.price > 1 && rec.needADSCount == 0) spent += rec.price;
  }
  for (int n = 1; n < CarCount(); ++n) {
    const auto& rec = catalogue->vehicles[static_cast<size_t>(n)];
    if (Car(n)->owned() && rec.price > 1 && rec.needADSCount == 0) spent += rec.price;
  }
  // Without a purchase the balance check below would pass while proving nothing about debits.
  EXPECT_GT(spent, 0) << "the walk bought nothing; pick another seed";
  EXPECT_EQ(Coins(), start + earned - spent);
  // Exactly one vehicle is current and it is the one on the truck.
  int current = 0;
  for (int n = 0; n < CarCount(); ++n) current += Car(n)->switchedOn == 1;
  EXPECT_EQ(current, 1);
  EXPECT_EQ(TruckModels().size(), 1u);
}

// `field` is searched for as plain text in the error message, so it may carry more than a path:
// one row also pins the wording of the allowed range.
struct BadCatalogue {
  const char* what;
  const char* json;
  const char* field;
};

class CatalogueErrors : public ::testing::TestWithParam<BadCatalogue> {};

// Only LoadError is caught, so a fault that surfaces as another exception type fails the test as
// well.
TEST_P(CatalogueErrors, NameTheFileAndTheField) {
  const auto& c = GetParam();
  try {
    Kavro::ShopCatalogue::Parse(engine::Json::parse(c.json), "shop/catalogue.json");
    FAIL() << c.what << " was accepted";
  } catch (const engine::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("shop/catalogue.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
  }
}

// These expand to raw string literals that the compiler joins with their neighbours. HEAD ends in
// a comma, so a member must follow it; CAR and BALL do not, so a row that puts one of them before
// or after another member supplies the comma itself.
#define HEAD R"("format": "kavro-shop-catalogue", "version": 1, )"
#define CAR R"("vehicles": [{"name": "V", "model": "vehicles/V"}])"
#define BALL R"("balls": [{"name": "B", "materials": ["m"]}])"

// Apart from its one fault, a row should stay valid in whatever the parser may check earlier, or
// the message could name another field. The price 18446744073709551615 is the largest unsigned
// 64-bit value: converted to a signed 64-bit integer it becomes -1, a price the range allows for
// balls, so it has to be refused before any such conversion.
INSTANTIATE_TEST_SUITE_P(
    Shop, CatalogueErrors,
    ::testing::Values(
        BadCatalogue{"wrong format", R"({"format": "x", "version": 1})", "format"},
        BadCatalogue{"wrong version", R"({"format": "kavro-shop-catalogue", "version": 2})",
                     "version"},
        BadCatalogue{"no balls", "{" HEAD CAR "}", "balls"},
        BadCatalogue{"price as text",
                     "{" HEAD R"("balls": [{"name": "B", "materials": ["m"], "price": "9"}], )" CAR
                     "}",
                     "balls[0].price"},
        BadCatalogue{"no materials", "{" HEAD R"("balls": [{"name": "B"}], )" CAR "}",
                     "balls[0].materials"},
        BadCatalogue{"negative videos",
                     "{" HEAD
                     R"("balls": [{"name": "B", "materials": ["m"], "needADSCount": -1}], )" CAR
                     "}",
                     "balls[0].needADSCount"},
        BadCatalogue{"level unlock without a level",
                     "{" HEAD R"("balls": [{"name": "B", "materials": ["m"], "price": 1}], )" CAR
                     "}",
                     "balls[0].finishLevel"},
        BadCatalogue{"zero scale",
                     "{" HEAD
                     R"("balls": [{"name": "B", "materials": ["m"], "scale": [1, 0, 1]}], )" CAR
                     "}",
                     "balls[0].scale"},
        BadCatalogue{"vehicle without a model", "{" HEAD BALL R"(, "vehicles": [{"name": "V"}]})",
                     "vehicles[0].model"},
        BadCatalogue{"a reward of a billion",
                     "{" HEAD BALL
                     R"(, "vehicles": [{"name": "V", "model": "m", "car_Reward": 1e9}]})",
                     "vehicles[0].car_Reward"},
        BadCatalogue{"a price beyond the coin cap",
                     "{" HEAD
                     R"("balls": [{"name": "B", "materials": ["m"], "price": 2000000000}], )" CAR
                     "}",
                     "balls[0].price: must lie in -1..1000000000"},
        BadCatalogue{"a price below -1",
                     "{" HEAD R"("balls": [{"name": "B", "materials": ["m"], "price": -5}], )" CAR
                     "}",
                     "balls[0].price"},
        BadCatalogue{
            "a price beyond int64",
            "{" HEAD BALL
            R"(, "vehicles": [{"name": "V", "model": "m", "price": 18446744073709551615}]})",
            "vehicles[0].price"},
        BadCatalogue{"format not a string", R"({"format": 7, "version": 1})", "format"},
        BadCatalogue{"format a list", R"({"format": ["kavro-shop-catalogue"], "version": 1})",
                     "format"},
        BadCatalogue{"negative reward",
                     "{" HEAD BALL
                     R"(, "vehicles": [{"name": "V", "model": "m", "car_Reward": -1}]})",
                     "vehicles[0].car_Reward"}));

// Reads through an engine of its own, without the shop fixture or a preference store. The counts
// are lower bounds, so adding entries does not break the test.
TEST(ShopCatalogue, TheGamesCatalogueReads) {
  engine::EngineConfig config;
  config.assets = std::string(KAVRO_TEST_FIXTURES) + "/economy";
  engine::Engine eng(config);
  const auto c = Kavro::ShopCatalogue::Load(eng.resources());
  EXPECT_GE(c.balls.size(), 16u);
  EXPECT_GE(c.vehicles.size(), 5u);
}

}  // namespace
}  // namespace shop_test
