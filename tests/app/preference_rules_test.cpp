// The session's table of preference keys covers what the game stores: every key a played run
// leaves in the save has a rule, the game's own writes are never refused by one, and the keys
// the shop and the level records build from item numbers find theirs.
#include "app/preference_rules.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "economy/ball_commodity.h"
#include "economy/car_commodity.h"
#include "engine/prefs/pref_key_rules.h"
#include "game/database/resume_progress.h"
#include "game/ports/ad_service.h"
#include "tests/app/headless/game_process.h"
#include "tests/engine/prefs/prefs_test_support.h"

namespace {

namespace fs = std::filesystem;
using engine::PrefKeyRules;

TEST(PreferenceRules, NumberedKeysFindTheRuleOfTheirKind) {
  // The table is built once and shared by the cases, so a key that matches two rules is resolved
  // here just as it is for the whole table together.
  const PrefKeyRules rules(kavro_app::PreferenceRules());
  // A key as the game builds it, the key of the rule it must find, and that rule's upper bound.
  struct Case {
    std::string key;
    const char* rule;
    long long max;
  };
  // The item number must not keep a key from its rule: level_won_100 has to find level_won_. The
  // expected needADSCount is itself the start of needADSCountCar and both allow 1000, so only the
  // comparison of rule keys tells a ball's rule from a car's.
  for (const Case& c :
       {Case{Kavro::BallCommodity::StateKey(17), "BallState", 1},
        Case{Kavro::BallCommodity::StarKey(0), "BallStar", 1},
        Case{Kavro::BallCommodity::AdsKey(5), "needADSCount", 1000},
        Case{Kavro::CarCommodity::StateKey(4), "CarState", 1},
        Case{Kavro::CarCommodity::StarKey(4), "CarStar", 1},
        Case{Kavro::CarCommodity::AdsKey(2), "needADSCountCar", 1000},
        Case{std::string(Kavro::ResumeProgress::kFinishedKey) + "100", "level_won_", 1}}) {
    SCOPED_TRACE(c.key);
    const engine::PrefKeyRule* rule = rules.Find(c.key);
    // Stops the test before the null rule would be read below.
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->key, c.rule);
    EXPECT_EQ(rule->max, c.max);
  }
}

TEST(PreferenceRules, EveryKeyAPlayedRunStoresHasARule) {
  const fs::path userdir = fs::temp_directory_path() / ("kavro-rules-" + std::to_string(getpid()));
  fs::remove_all(userdir);
  const fs::path fixtures = fs::path(KAVRO_TEST_FIXTURES) / "app" / "screens";
  // A won level and its next one, then the shop's panels opened.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--headless", "--level", "1", "--autoplay", "--script",
                                 (fixtures / "win_then_next.json").string()},
        std::vector<std::string>{"--headless", "--frames", "30", "--script",
                                 (fixtures / "shop_tabs.json").string()}}) {
    // Both runs get the same folder, so the second opens the save the first left and the keys of
    // both add up in one table.
    std::vector<std::string> with_dir = args;
    with_dir.insert(with_dir.end(), {"--userdir", userdir.string()});
    game_process::GameProcess game(with_dir);
    const auto end = game.WaitForEnd();
    ASSERT_EQ(end.code, 0) << end.output;
    // Exit code 0 does not show that every write was accepted, so the log is searched for the two
    // complaints as well.
    EXPECT_EQ(end.output.find("refused"), std::string::npos) << end.output;
    EXPECT_EQ(end.output.find("outside its range"), std::string::npos) << end.output;
  }
  const std::vector<std::string> keys =
      prefs_test::RawQuery(userdir / "prefs.sqlite", "SELECT key FROM prefs ORDER BY key");
  // Without this floor an empty or nearly empty save would let the loop below pass without
  // checking much.
  EXPECT_GT(keys.size(), 40u);
  const PrefKeyRules rules(kavro_app::PreferenceRules());
  // EXPECT rather than ASSERT, so one run names every key that lacks a rule.
  for (const std::string& key : keys) EXPECT_NE(rules.Find(key), nullptr) << key;
  fs::remove_all(userdir);
}

// Coins stored as another kind, as the last hostile saves held them: the next win logs the row,
// sets it aside and pays the award on a balance of 0.
TEST(PreferenceRules, CoinsOfAnotherKindAreLoggedAndSetAsideAtTheNextWin) {
  const fs::path userdir =
      fs::temp_directory_path() / ("kavro-rules-coins-" + std::to_string(getpid()));
  const fs::path save = userdir / "prefs.sqlite";
  const fs::path script = fs::path(KAVRO_TEST_FIXTURES) / "app" / "screens" / "win_then_next.json";
  // The value is an SQL expression, quotes included, because it is pasted unchanged into both the
  // UPDATE and the later SELECT.
  struct Case {
    const char* what;
    const char* kind;
    const char* value_sql;
  };
  // Floats are given as the integer of their 32 bits: 2143289344 is 0x7FC00000, a NaN, and
  // 2139095040 is 0x7F800000, infinity. The long text is made inside SQLite, 10485760 sevens, so
  // the statement itself stays short.
  for (const Case& c :
       {Case{"text", "string", "'1200'"}, Case{"empty text", "string", "''"},
        Case{"10 MB of text", "string", "printf('%.*c', 10485760, '7')"},
        Case{"a float", "float", "1150025728"}, Case{"NaN bits", "float", "2143289344"},
        Case{"infinity bits", "float", "2139095040"}}) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty folder; a row set aside by the case before would otherwise
    // still be in the save.
    fs::remove_all(userdir);
    // A short run creates the save. It must have ended, with its coin row written, before the edit
    // below, since UPDATE changes an existing row and adds none.
    game_process::GameProcess first(
        {"--headless", "--level", "1", "--frames", "2", "--userdir", userdir.string()});
    ASSERT_EQ(first.WaitForEnd().code, 0);
    prefs_test::RawQuery(save, std::string("UPDATE prefs SET kind = '") + c.kind +
                                   "', value = " + c.value_sql + " WHERE key = 'CoinNuber'");

    game_process::GameProcess game({"--headless", "--level", "1", "--autoplay", "--script",
                                    script.string(), "--userdir", userdir.string()});
    const auto end = game.WaitForEnd();
    ASSERT_EQ(end.code, 0) << end.last_line;
    EXPECT_NE(end.output.find("[PlayerPrefs] \"CoinNuber\" in " + save.string() + " holds a " +
                              c.kind + " where the game keeps an int"),
              std::string::npos);
    // The comparison is done in SQL with the same expression, so even the 10 MB text is checked in
    // full while only the count comes back. Exactly one row means the value was kept unchanged and
    // set aside once.
    EXPECT_EQ(prefs_test::RawQuery(save, std::string("SELECT count(*) FROM set_aside_values "
                                                     "WHERE key = 'CoinNuber' AND kind = '") +
                                             c.kind + "' AND value = " + c.value_sql),
              std::vector<std::string>{"1"});
    // Kind and value are joined into one string such as "int 0", so a single comparison covers
    // both.
    const auto coins = prefs_test::RawQuery(
        save, "SELECT kind || ' ' || value FROM prefs WHERE key = 'CoinNuber'");
    ASSERT_EQ(coins.size(), 1u);
    // rfind from position 0 can match only at the start, which makes it a prefix test: the row is
    // an int again.
    EXPECT_EQ(coins[0].rfind("int ", 0), 0u) << coins[0];
    // The amount of the award is left open; a balance still at 0 would mean the bad value was
    // replaced but nothing was paid.
    EXPECT_NE(coins[0], "int 0") << "the award was paid";
  }
  fs::remove_all(userdir);
}

}  // namespace
