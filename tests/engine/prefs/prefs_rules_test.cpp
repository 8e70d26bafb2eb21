// Declared keys: a stored value of another kind reads as the default, is logged once and set
// aside when replaced; a value out of range is repaired at once (clamped, or set aside and
// deleted); a Set that breaks the rule changes nothing. Rows are written straight into the file,
// as a hand edit, another tool or an older version may leave them.
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "tests/engine/prefs/prefs_test_support.h"

namespace {

using engine::LogCapture;
using engine::PlayerPrefs;
using engine::PrefKeyRule;
using engine::PrefKeyRules;
using prefs_test::RawQuery;

constexpr auto kDrop = PrefKeyRule::OutOfRange::Drop;

std::vector<PrefKeyRule> Rules() {
  return {
      PrefKeyRule::Int("CoinNuber", 0, 1'000'000'000),
      PrefKeyRule::Int("data", 0, 100000, kDrop),
      PrefKeyRule::Int("BallState", 0, 1).Numbered(),
      PrefKeyRule::Int("needADSCount", 0, 1000).Numbered(),
      PrefKeyRule::Int("needADSCountCar", 0, 1000).Numbered(),
      PrefKeyRule::Float("volume", 0.0f, 1.0f),
      PrefKeyRule::Text("NextKeyTime", 64),
  };
}

class PrefsRulesTest : public prefs_test::PrefsTest {
 protected:
  PrefsRulesTest() { PlayerPrefs::Declare(Rules()); }
  ~PrefsRulesTest() override { PlayerPrefs::Declare({}); }

  // The file holds `rows` (SQL values for key, kind, value) and one ordinary key.
  void StoreRaw(const std::vector<std::string>& rows) {
    ASSERT_TRUE(PlayerPrefs::Open(file()));
    PlayerPrefs::SetInt("other", 7);
    PlayerPrefs::Close();
    for (const std::string& row : rows)
      ASSERT_TRUE(RawQuery(file(), "INSERT INTO prefs VALUES(" + row + ")").empty()) << row;
    ASSERT_TRUE(PlayerPrefs::Open(file()));
  }
  std::vector<std::string> Row(const std::string& key) const {
    return RawQuery(file(),
                    "SELECT kind || '|' || quote(value) FROM prefs WHERE key = '" + key + "'");
  }
  std::vector<std::string> SetAside(const std::string& key) const {
    return RawQuery(file(),
                    "SELECT kind || '|' || type FROM set_aside_values WHERE key = '" + key + "'");
  }
};

TEST(PrefKeyRules, FindsExactKeysAndNumberedKeysOnly) {
  const PrefKeyRules rules(Rules());
  struct Case {
    const char* key;
    const char* rule;  // nullptr: no rule
  };
  for (const Case& c : {Case{"CoinNuber", "CoinNuber"}, Case{"BallState0", "BallState"},
                        Case{"BallState123456789", "BallState"}, Case{"BallState", nullptr},
                        Case{"BallState1234567890", nullptr}, Case{"BallState-1", nullptr},
                        Case{"BallState3x", nullptr}, Case{"needADSCount4", "needADSCount"},
                        Case{"needADSCountCar4", "needADSCountCar"}, Case{"CoinNuber1", nullptr},
                        Case{"coinnuber", nullptr}}) {
    SCOPED_TRACE(c.key);
    const PrefKeyRule* found = rules.Find(c.key);
    if (!c.rule) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->key, c.rule);
    }
  }
}

// Another kind than the declared one, as the coins were found: text, a float (NaN and infinity
// bits too), an empty and a 10 MB string.
TEST_F(PrefsRulesTest, AValueOfAnotherKindReadsAsTheDefaultAndIsSetAsideAtTheNextWrite) {
  struct Case {
    const char* what;
    std::string kind, value_sql;
  };
  const std::uint32_t nan_bits = std::bit_cast<std::uint32_t>(std::nanf(""));
  const std::uint32_t inf_bits = std::bit_cast<std::uint32_t>(INFINITY);
  const std::vector<Case> cases = {
      {"text", "string", "'1200'"},
      {"empty text", "string", "''"},
      {"10 MB of text", "string", "printf('%.*c', 10485760, 'x')"},
      {"a float", "float", std::to_string(std::bit_cast<std::uint32_t>(1200.0f))},
      {"NaN bits", "float", std::to_string(nan_bits)},
      {"infinity bits", "float", std::to_string(inf_bits)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerPrefs::Close();
    std::error_code ec;
    prefs_test::fs::remove_all(dir_, ec);
    StoreRaw({"'CoinNuber', '" + c.kind + "', " + c.value_sql});

    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("CoinNuber", -1), -1);
    EXPECT_FALSE(PlayerPrefs::HasKey("CoinNuber"));
    EXPECT_EQ(PlayerPrefs::GetString("CoinNuber", "d"), "d");
    EXPECT_EQ(log.Count("\"CoinNuber\" in " + file().string()), 1);
    EXPECT_TRUE(log.Contains("where the game keeps an int from 0 to 1000000000"));
    // Reading leaves the row as it is: the player's value is not lost before it is replaced.
    EXPECT_TRUE(SetAside("CoinNuber").empty());
    EXPECT_EQ(RawQuery(file(), "SELECT kind FROM prefs WHERE key = 'CoinNuber'"),
              std::vector<std::string>{c.kind});

    PlayerPrefs::SetInt("CoinNuber", 30);
    EXPECT_EQ(Row("CoinNuber"), std::vector<std::string>{"int|30"});
    EXPECT_EQ(SetAside("CoinNuber"),
              std::vector<std::string>{c.kind + "|" + (c.kind == "string" ? "text" : "integer")});
    EXPECT_EQ(RawQuery(file(),
                       "SELECT count(*) FROM set_aside_values WHERE value = (" + c.value_sql + ")"),
              std::vector<std::string>{"1"});
    PlayerPrefs::SetInt("CoinNuber", 31);
    EXPECT_EQ(SetAside("CoinNuber").size(), 1u) << "a fitting row is never set aside";
    EXPECT_EQ(PlayerPrefs::GetInt("other"), 7);
  }
}

// Out of range: a Clamp key gets the nearest value at once, a Drop key becomes unset; either
// way the row as found goes to set_aside_values in the same commit, with one log line.
TEST_F(PrefsRulesTest, AValueOutOfRangeIsRepairedOnTheSpotAndTheOldRowKept) {
  struct Case {
    const char* key;
    std::string kind, value_sql;
    std::vector<std::string> row_after;  // empty: the key is gone
    const char* logged;
  };
  const std::string nan_bits = std::to_string(std::bit_cast<std::uint32_t>(std::nanf("")));
  const std::string two = std::to_string(std::bit_cast<std::uint32_t>(2.0f));
  const std::string one = std::to_string(std::bit_cast<std::uint32_t>(1.0f));
  const std::vector<Case> cases = {
      {"BallState3", "int", std::to_string(INT_MAX), {"int|1"}, "it is now 1"},
      {"BallState3", "int", "-1", {"int|0"}, "it is now 0"},
      {"needADSCount5", "int", std::to_string(INT_MIN), {"int|0"}, "it is now 0"},
      {"needADSCountCar2", "int", "1001", {"int|1000"}, "it is now 1000"},
      {"CoinNuber", "int", "-5", {"int|0"}, "it is now 0"},
      {"data", "int", std::to_string(INT_MAX), {}, "the key is unset now"},
      {"data", "int", "-1", {}, "the key is unset now"},
      {"volume", "float", two, {"float|" + one}, "it is now 1"},
      {"volume", "float", nan_bits, {}, "the key is unset now"},
      {"NextKeyTime", "string", "printf('%.*c', 65, '9')", {}, "the key is unset now"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value_sql);
    PlayerPrefs::Close();
    std::error_code ec;
    prefs_test::fs::remove_all(dir_, ec);
    StoreRaw({"'" + std::string(c.key) + "', '" + c.kind + "', " + c.value_sql});

    LogCapture log;
    const bool has = PlayerPrefs::HasKey(c.key);
    EXPECT_EQ(has, !c.row_after.empty());
    EXPECT_EQ(log.Count(std::string("\"") + c.key + "\" in " + file().string()), 1);
    EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    EXPECT_EQ(Row(c.key), c.row_after);
    EXPECT_EQ(SetAside(c.key).size(), 1u);
    // Read again, reopened: repaired for good, logged no more.
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file()));
    EXPECT_EQ(PlayerPrefs::HasKey(c.key), has);
    EXPECT_EQ(log.Count(std::string("\"") + c.key + "\""), 1);
    EXPECT_EQ(SetAside(c.key).size(), 1u);
  }
}

TEST_F(PrefsRulesTest, ASetThatBreaksTheRuleIsRefusedAndTheValueStays) {
  ASSERT_TRUE(PlayerPrefs::Open(file()));
  PlayerPrefs::SetInt("CoinNuber", 40);
  PlayerPrefs::SetInt("data", 3);
  PlayerPrefs::SetFloat("volume", 0.5f);
  struct Case {
    const char* what;
    void (*write)();
  };
  for (const Case& c : {
           Case{"int below", [] { PlayerPrefs::SetInt("CoinNuber", -1); }},
           Case{"int above", [] { PlayerPrefs::SetInt("data", INT_MAX); }},
           Case{"text on an int key", [] { PlayerPrefs::SetString("CoinNuber", "40"); }},
           Case{"float on an int key", [] { PlayerPrefs::SetFloat("CoinNuber", 40.0f); }},
           Case{"float above", [] { PlayerPrefs::SetFloat("volume", 1.5f); }},
           Case{"float NaN", [] { PlayerPrefs::SetFloat("volume", std::nanf("")); }},
           Case{"long text", [] { PlayerPrefs::SetString("NextKeyTime", std::string(65, '1')); }},
       }) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    c.write();
    EXPECT_TRUE(log.Contains("refused")) << c.what;
  }
  EXPECT_EQ(PlayerPrefs::GetInt("CoinNuber"), 40);
  EXPECT_EQ(PlayerPrefs::GetInt("data"), 3);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
  EXPECT_FALSE(PlayerPrefs::HasKey("NextKeyTime"));
  // Undeclared keys take any value, as before.
  PlayerPrefs::SetInt("free", INT_MIN);
  EXPECT_EQ(PlayerPrefs::GetInt("free"), INT_MIN);
  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(file()));
  EXPECT_EQ(PlayerPrefs::GetInt("CoinNuber"), 40);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
}

// A repair read inside a batch lands with the batch, in its one commit.
TEST_F(PrefsRulesTest, ARepairInsideABatchIsPartOfItsCommit) {
  StoreRaw({"'BallState4', 'int', 9"});
  const int before = prefs_test::CommitsInLog(file());
  {
    PlayerPrefs::Batch batch;
    EXPECT_EQ(PlayerPrefs::GetInt("BallState4"), 1);
    PlayerPrefs::SetInt("CoinNuber", 12);
    EXPECT_EQ(Row("BallState4"), std::vector<std::string>{"int|9"});
  }
  EXPECT_EQ(prefs_test::CommitsInLog(file()), before + 1);
  EXPECT_EQ(Row("BallState4"), std::vector<std::string>{"int|1"});
  EXPECT_EQ(SetAside("BallState4").size(), 1u);
  EXPECT_EQ(Row("CoinNuber"), std::vector<std::string>{"int|12"});
}

}  // namespace
