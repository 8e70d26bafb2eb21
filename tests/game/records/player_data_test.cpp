// The player record on a real preference store file: defaults, every write surviving a reopen,
// the level not being read back, clearing the store, and damaged or foreign-typed stored values.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/prefs/player_prefs.h"
#include "game/records/game_globals.h"
#include "game/records/player_data.h"
#include "tests/engine/prefs/prefs_test_support.h"

namespace Kavro {
namespace {

using engine::PlayerPrefs;

// Puts PlayerData over an opened PlayerPrefs store and checks both the record's fields and what
// reaches the file. The record reads the store when constructed or on Init and writes on each
// change, so tests change it, call Reopen, and build or re-initialise a record to see what was
// kept. The store must be open before a record is made, which SetUp ensures. Some tests close it
// and alter the file directly to imitate damage.
class PlayerDataTest : public prefs_test::PrefsTest {
 protected:
  // A failed open is fatal here, so the test body does not run against a closed store.
  void SetUp() override { ASSERT_TRUE(PlayerPrefs::Open(file())); }
};

TEST_F(PlayerDataTest, FreshStoreGivesTheStartingRecord) {
  const PlayerData player;
  EXPECT_EQ(player.level_id, 1);
  EXPECT_EQ(player.score, 0);
  EXPECT_EQ(player.solutions, GameGlobals::solutionsFromStart);
  EXPECT_EQ(player.solutions, 3);
  EXPECT_FALSE(PlayerPrefs::HasKey("score")) << "reading writes nothing";
  EXPECT_FALSE(PlayerPrefs::HasKey("solutions"));
}

TEST_F(PlayerDataTest, EveryChangeSurvivesAReopen) {
  {
    // This record goes out of scope before the reopen, so the next one can get its values only
    // from the store. Solutions go 3 + 4 - 2 = 5, and the score is one for each solved level.
    PlayerData player;
    player.LevelSolved();
    player.LevelSolved();
    player.AddSolutions(4);
    player.AddSolutions(-2);
    player.EnterNewLevel(7);
    EXPECT_EQ(player.score, 2);
    EXPECT_EQ(player.solutions, 5);
    EXPECT_EQ(player.level_id, 7);
  }
  Reopen();
  PlayerData player;
  EXPECT_EQ(player.score, 2);
  EXPECT_EQ(player.solutions, 5);
  EXPECT_EQ(player.level_id, 1) << "the stored level is not read back";
  EXPECT_EQ(PlayerPrefs::GetInt("level_id"), 7);

  player.SetScore(40);
  // A stored 0 must be told apart from a missing key, which would read as the starting 3.
  player.SetSolutions(0);
  Reopen();
  // Init reloads a record that already exists, just as construction does.
  player.Init();
  EXPECT_EQ(player.score, 40);
  EXPECT_EQ(player.solutions, 0);
  // Asks the file itself, bypassing PlayerPrefs, to pin the stored kind and value together.
  EXPECT_EQ(prefs_test::RawQuery(file(),
                                 "SELECT kind || ':' || value FROM prefs WHERE key = "
                                 "'score'"),
            std::vector<std::string>{"int:40"});
}

TEST_F(PlayerDataTest, ResetClearsTheWholeStoreAndStartsOver) {
  PlayerData player;
  player.SetScore(9);
  player.SetSolutions(12);
  player.EnterNewLevel(3);
  // A key the record knows nothing about, to show that the reset empties the store and not just
  // the record's own keys.
  PlayerPrefs::SetString("CoinNuber", "250");
  player.ResetScoreAndClearPrefs();
  EXPECT_EQ(player.level_id, 1);
  EXPECT_EQ(player.score, 0);
  EXPECT_EQ(player.solutions, 3);
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("CoinNuber"));
  EXPECT_FALSE(PlayerPrefs::HasKey("level_id"));
  EXPECT_EQ(PlayerData().score, 0);
}

TEST_F(PlayerDataTest, DamagedOrForeignTypedValuesReadAsDefaults) {
  struct Case {
    const char* sql_value;  // as written into the store file by another program
    const char* kind;
  };
  const Case cases[] = {
      {"'12'", "string"},       // written as a string
      {"1094713344", "float"},  // 12.0f written as a float
      {"'twelve'", "int"},      // text under an int kind
      {"X'00ff'", "int"},       // a blob
      {"4.5", "int"},           // a real number under an int kind
      {"9000000000", "int"},    // beyond int
      {"-9000000000", "int"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.sql_value);
    // The store is closed while the row is written behind its back, and the open that follows has
    // to read the altered row.
    PlayerPrefs::Close();
    for (const char* key : {"score", "solutions"}) {
      const auto rows = prefs_test::RawQuery(
          file(), std::string("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES('") + key +
                      "', '" + c.kind + "', " + c.sql_value + ")");
      // An INSERT yields no rows, so a returned row means the bad value was not planted as
      // intended.
      ASSERT_TRUE(rows.empty()) << rows.front();
    }
    ASSERT_TRUE(PlayerPrefs::Open(file()));
    PlayerData player;
    EXPECT_EQ(player.score, 0);
    EXPECT_EQ(player.solutions, 3);
    // The record carries on and its next write replaces the bad value.
    player.LevelSolved();
    player.AddSolutions(1);
    Reopen();
    // Counting resumes from the defaults: 0 + 1 = 1 and 3 + 1 = 4. Had the bad row survived the
    // write, the reopened record would read 0 and 3 again.
    EXPECT_EQ(PlayerData().score, 1);
    EXPECT_EQ(PlayerData().solutions, 4);
  }
}

TEST_F(PlayerDataTest, CountersStopAtTheEndsOfTheirRange) {
  PlayerPrefs::SetInt("score", INT_MAX);
  // One above the minimum, so subtracting 5 would overflow and has to stop at INT_MIN.
  PlayerPrefs::SetInt("solutions", INT_MIN + 1);
  PlayerData player;
  player.LevelSolved();
  player.AddSolutions(-5);
  EXPECT_EQ(player.score, INT_MAX);
  EXPECT_EQ(player.solutions, INT_MIN);
  // Adding across the whole range needs no clamping: INT_MIN + INT_MAX is exactly -1.
  player.AddSolutions(INT_MAX);
  EXPECT_EQ(player.solutions, -1);
  EXPECT_EQ(PlayerPrefs::GetInt("score"), INT_MAX);
}

TEST_F(PlayerDataTest, ADamagedStoreFileStartsTheRecordAfresh) {
  {
    PlayerData player;
    player.SetScore(5);
  }
  // Closed first, so the overwritten bytes are what the next open finds.
  PlayerPrefs::Close();
  prefs_test::WriteBytes(file(), "this is not a database, it is a damaged file");
  ASSERT_TRUE(PlayerPrefs::Open(file()));
  const PlayerData player;
  EXPECT_EQ(player.score, 0);
  EXPECT_EQ(player.solutions, 3);
  // Opening succeeds with a fresh store, and exactly one file is set aside, so the old bytes are
  // not lost.
  EXPECT_EQ(prefs_test::MovedAside(dir_).size(), 1u) << "the damaged file is kept aside";
}

}  // namespace
}  // namespace Kavro
