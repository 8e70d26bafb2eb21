/*
 * Checks how LocalDB installs, refreshes, reads and updates its SQLite file, using real folders on
 * disk. The fixture gives a test its own root with a copy of the packaged database, and points
 * AppPaths at it before a LocalDB is constructed. Constructing one through Launch stands for a
 * start of the game, so a second Launch shows what the first left on disk. Tests set up the files,
 * launch, then look at the files, the prefs and the captured log. Later ones edit the database
 * directly through SQLite between launches, to stage old, damaged or cut-down data.
 */
#include "game/database/local_db.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "game/database/app_paths.h"
#include "game/database/level_stats.h"

namespace {

namespace fs = std::filesystem;
using Kavro::AppPaths;
using Kavro::LocalDB;

// Stream buffer iterators take the bytes as they are, with no whitespace skipped. A file that
// cannot be opened gives an empty vector, not an error.
std::vector<char> ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The folder must exist already, or nothing is written.
void WriteBytes(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// Serves as the reference for comparisons; tests damage only the copy that SetUp puts in the
// streaming folder.
const fs::path kPackagedDb =
    fs::path(KAVRO_TEST_FIXTURES) / ".." / ".." / "assets" / "LocalDB006.db";

// A streaming folder holding the packaged database and an empty persistent folder per test.
class LocalDBTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run at the same time out of each other's
    // folders.
    root_ = fs::temp_directory_path() /
            ("kavro_localdb_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "streaming");
    fs::copy_file(kPackagedDb, root_ / "streaming" / "LocalDB006.db");
    AppPaths::SetStreamingAssetsPath(root_ / "streaming");
    AppPaths::SetPersistentDataPath(root_ / "user");
    // PlayerPrefs is reached through static calls and outlives a test, so it is closed at both
    // ends to keep one test's last_login out of the next.
    engine::PlayerPrefs::Close();
  }
  void TearDown() override {
    AppPaths::SetStreamingAssetsPath({});
    AppPaths::SetPersistentDataPath({});
    engine::PlayerPrefs::Close();
    fs::remove_all(root_);
  }
  fs::path working() const { return root_ / "user" / "LocalDB006.db"; }
  // Name of a copy still being written. Tests expect it gone after a launch, whether the copy
  // worked or failed.
  fs::path partial() const { return root_ / "user" / "LocalDB006.db.partial"; }
  // When the result is not kept, the LocalDB is destroyed at the end of the statement, so a test
  // can then edit the file with no instance alive.
  LocalDB Launch() { return LocalDB("LocalDB006.db", "0", "https://dev.kavro.invalid/"); }

  fs::path root_;
};

TEST(PackagedDatabase, IsARealSqliteFile) {
  const auto bytes = ReadBytes(kPackagedDb);
  ASSERT_GE(bytes.size(), 100u);
  // The explicit length of 16 matters: the SQLite header is 15 characters and a zero byte, which a
  // plain C string comparison would drop.
  EXPECT_EQ(std::string(bytes.data(), 16), std::string("SQLite format 3\0", 16));
}

TEST_F(LocalDBTest, FirstLaunchCopiesThePackagedFileAndStampsLastLogin) {
  engine::LogCapture log;
  const LocalDB db = Launch();

  EXPECT_EQ(db.streamingPath, (root_ / "streaming" / "LocalDB006.db").string());
  EXPECT_EQ(db.persistentPath, working().string());
  ASSERT_TRUE(fs::is_regular_file(working()));
  // Equal bytes also show that opening the new working copy changed nothing in it.
  EXPECT_EQ(ReadBytes(working()), ReadBytes(kPackagedDb));
  EXPECT_FALSE(fs::exists(partial()));
  EXPECT_TRUE(db.workingCopyPresent());
  EXPECT_EQ(engine::PlayerPrefs::GetString("last_login"), "2019-06-12 15:30:00");
  EXPECT_TRUE(log.Contains("LocalDB: db was not in persistentPath, copy now!"));
  EXPECT_TRUE(log.Contains("LocalDB: bytes:" + std::to_string(fs::file_size(kPackagedDb))));
  EXPECT_TRUE(log.Contains("LocalDB: db written"));
}

TEST_F(LocalDBTest, SecondLaunchKeepsTheWorkingCopyAndWritesNothing) {
  Launch();
  // Not a database at all, so any replacement or repair of the file would show in the comparison
  // at the end.
  WriteBytes(working(), "progress the player made");
  // With the key gone, finding it again would mean that the second launch had stamped the login as
  // a first launch does.
  engine::PlayerPrefs::DeleteKey("last_login");

  engine::LogCapture log;
  const LocalDB db = Launch();
  EXPECT_TRUE(log.Contains("LocalDB: db was found in persistentPath"));
  EXPECT_FALSE(log.Contains("copy now"));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("last_login"));
  const auto kept = ReadBytes(working());
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "progress the player made");
}

TEST_F(LocalDBTest, LeftoverOfAKilledCopyIsNotTakenForTheDatabase) {
  fs::create_directories(root_ / "user");
  WriteBytes(partial(), "SQLite format 3");  // the first bytes of a copy that never finished

  Launch();
  // A full match rules out both adopting the leftover and appending to it.
  EXPECT_EQ(ReadBytes(working()), ReadBytes(kPackagedDb));
  EXPECT_FALSE(fs::exists(partial()));
}

// A write that fails half way (here the file size limit, as a full disk would) leaves no working
// file, so the next launch copies again instead of trusting a truncated database.
TEST_F(LocalDBTest, CopyInterruptedMidWriteLeavesNoWorkingFile) {
  // The file must be larger than the 4096-byte limit set below, or the copy would succeed and the
  // test would prove nothing.
  ASSERT_GT(fs::file_size(kPackagedDb), 8192u);
  rlimit old_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it turns
  // into a failed write that the copy can handle.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old_limit;
  // Only the soft limit is lowered, so the old value can be set again without special rights.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool present = true;
  {
    engine::LogCapture log;
    present = Launch().workingCopyPresent();
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    // The limit and the handler apply to the whole process, so both are restored before the checks
    // and before the second launch, which must be able to write the full file.
    std::signal(SIGXFSZ, old_handler);
    EXPECT_TRUE(log.Contains("LocalDB: Copy Fail with Exception"));
    // This line is logged after a failed copy too, so it is no sign of success;
    // workingCopyPresent() is.
    EXPECT_TRUE(log.Contains("LocalDB: db written"));
  }
  EXPECT_FALSE(present);
  EXPECT_FALSE(fs::exists(working()));
  EXPECT_FALSE(fs::exists(partial()));
  EXPECT_EQ(engine::PlayerPrefs::GetString("last_login"), "2019-06-12 15:30:00");

  engine::LogCapture log;
  EXPECT_TRUE(Launch().workingCopyPresent());
  EXPECT_TRUE(log.Contains("copy now"));
  EXPECT_EQ(ReadBytes(working()), ReadBytes(kPackagedDb));
}

TEST_F(LocalDBTest, MissingPackagedFileIsLoggedAndTheGameCarriesOn) {
  fs::remove(root_ / "streaming" / "LocalDB006.db");
  engine::LogCapture log;
  const LocalDB db = Launch();
  EXPECT_TRUE(log.Contains("LocalDB: Could not load DataBase from streaming assets"));
  EXPECT_FALSE(fs::exists(working()));
  EXPECT_FALSE(db.workingCopyPresent());
  EXPECT_EQ(engine::PlayerPrefs::GetString("last_login"), "2019-06-12 15:30:00");
  // With no database to search, the id passed in comes back: 42 gives 42.
  EXPECT_EQ(db.FindNextUnsolvedLevel(42, true), 42);
}

// The answers that stay fixed: there is no server and no remote configuration.
TEST_F(LocalDBTest, FixedAnswers) {
  LocalDB db = Launch();
  // Neither the default of 3 passed here nor the '3' stored under this name in the app_config
  // table is returned.
  EXPECT_EQ(db.GetAppConfigInt("easter_egg_reward", 3), 0);
  EXPECT_EQ(db.FindNextUnsolvedLevel(424242, true), 424242);
  EXPECT_EQ(db.GetVersion("levels"), "2019-01-01 00:00:00");
  EXPECT_EQ(db.GetAppConfigString("anything"), "");
  EXPECT_EQ(db.device_type, 2);
  EXPECT_EQ(db.user_id, "0");
  EXPECT_EQ(db.server_url, "https://dev.kavro.invalid/");
}

TEST_F(LocalDBTest, InsertNewLevelReportsAUserIdThatIsNotANumber) {
  struct Case {
    const char* user_id;
    bool accepted;
  };
  // The whole text must be one number that fits: "12x" fails for its tail, " 1" for its leading
  // space, and the long row of nines for its size. A minus sign is allowed.
  const Case cases[] = {
      {"0", true}, {"123456", true}, {"-5", true},  {"abc", false},
      {"", false}, {"12x", false},   {" 1", false}, {"99999999999999999999999", false}};
  fs::create_directories(root_ / "user");
  WriteBytes(working(), "x");  // skip the copy: only the id matters here
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user_id);
    LocalDB db("LocalDB006.db", c.user_id, "");
    // Opened after construction, so messages about the one-byte working file stay out of it.
    engine::LogCapture log;
    EXPECT_EQ(db.InsertNewLevel(5, 1, 1.0f, 0), c.accepted);
    EXPECT_EQ(log.Contains("is not a decimal number"), !c.accepted);
  }
}

TEST(LocalDBRecords, TextForms) {
  Kavro::LevelStats stats;
  stats.level_id = 5;
  stats.unlocked = 1;
  stats.solved = 0;
  EXPECT_EQ(stats.ToString(), "[Level: Id=5, unlocked=1 solved=0]");

  LocalDB::Level level;
  level.id = 3;
  level.creator = 7;
  EXPECT_EQ(level.ToString(), "[level id: Id=3, creator=7]");
  LocalDB::Stage stage;
  stage.id = 2;
  EXPECT_EQ(stage.ToString(), "[stage id: Id=2");
  // A stage given nothing but an id counts as released, with no time left to wait.
  EXPECT_TRUE(stage.IsReleased());
  EXPECT_EQ(stage.SecondsTilRelease(), 0);
}

// Builds a database at `file` from SQL; empty SQL leaves the file empty.
void MakeDb(const fs::path& file, const std::string& sql) {
  // Starts from no file, so tables of an earlier database cannot mix with the new ones.
  fs::remove(file);
  sqlite3* db = nullptr;
  // A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "");
  // SQLite allocates the error text and the caller must free it; freeing null does nothing.
  sqlite3_free(error);
  sqlite3_close(db);
}

// Returns the first column of the first row as text. No row, a NULL value and SQL that fails to
// prepare all give an empty string, so compare with a non-empty value. The file is opened
// read-only, so looking cannot create or change it.
std::string QueryText(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  std::string out;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
    out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  // The column text belongs to the statement, so it is copied into the result before this call.
  // The statement must also go before the connection, which sqlite3_close refuses to close while
  // one is open.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

// A packaged file that is not the level database is refused with its path and the reason, and
// nothing is created in the player's folder.
TEST_F(LocalDBTest, BadPackagedDatabaseIsRefusedWithItsPath) {
  const fs::path packaged = root_ / "streaming" / "LocalDB006.db";
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"garbage", [&] { WriteBytes(packaged, std::string(5000, 'z')); },
       "is not an SQLite database"},
      {"truncated",
       [&] {
         // The first 8192 bytes keep a valid header, so the file still looks like SQLite and only
         // a check of its contents finds the rest missing.
         const auto bytes = ReadBytes(kPackagedDb);
         WriteBytes(packaged, std::string(bytes.data(), 8192));
       },
       "is damaged"},
      {"wrong schema", [&] { MakeDb(packaged, "CREATE TABLE t (x);"); }, "has no table"},
      {"missing column",
       [&] {
         // All tables stay and a single column goes, so looking for table names alone would not
         // catch this case.
         fs::copy_file(kPackagedDb, packaged, fs::copy_options::overwrite_existing);
         sqlite3* db = nullptr;
         sqlite3_open(packaged.c_str(), &db);
         sqlite3_exec(db, "ALTER TABLE levels DROP COLUMN leveldata", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       },
       "table levels has no column leveldata"},
      {"a folder",
       [&] {
         fs::remove(packaged);
         fs::create_directories(packaged);
       },
       "is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Begins each case as a first launch with nothing at the packaged path. remove_all also copes
    // with the folder that the last case makes.
    fs::remove_all(packaged);
    fs::remove_all(root_ / "user");
    c.make();
    engine::LogCapture log;
    const LocalDB db = Launch();
    EXPECT_TRUE(log.Contains(packaged.string() + " " + c.reason)) << c.name;
    EXPECT_FALSE(db.workingCopyPresent());
    EXPECT_FALSE(fs::exists(working()));
    EXPECT_FALSE(fs::exists(partial()));
  }
}

// An older working copy takes the new packaged tables and keeps the player's rows: their level
// statistics win, and rows the package does not have are kept.
void ExecOn(const fs::path& file, const char* sql) {
  // Uses a connection of its own and closes it again, so a LocalDB made afterwards finds the
  // changes on disk.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

TEST_F(LocalDBTest, OlderWorkingCopyIsRefreshedKeepingThePlayersRows) {
  Launch();
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(working().c_str(), &db), SQLITE_OK);
    // Version 5 makes the copy older than the packaged 9. The rows cover three situations: player
    // statistics, a property the package lacks, and a property both have with different values.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA user_version = 5;"
                           "INSERT OR REPLACE INTO level_stats (level_id, solved, stars) "
                           "VALUES (1, 1, 3);"
                           "INSERT INTO app_config (prop, val) VALUES ('player_note', 'kept');"
                           "UPDATE app_config SET val = 'old' WHERE prop = 'easter_egg_reward';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  engine::LogCapture log;
  const LocalDB db = Launch();
  EXPECT_TRUE(log.Contains("db refreshed from version 5 to 9"));
  EXPECT_EQ(QueryText(working(), "PRAGMA user_version"), "9");
  EXPECT_EQ(QueryText(working(), "SELECT stars FROM level_stats WHERE level_id = 1"), "3");
  EXPECT_EQ(QueryText(working(), "SELECT val FROM app_config WHERE prop = 'player_note'"), "kept");
  // For app_config the package wins where both sides have the property, so 'old' is '3' again,
  // while the player's own player_note survived.
  EXPECT_EQ(QueryText(working(), "SELECT val FROM app_config WHERE prop = 'easter_egg_reward'"),
            "3");
  EXPECT_FALSE(fs::exists(working().string() + ".refresh"));

  // Same version: the copy is left alone.
  const auto before = ReadBytes(working());
  // A fresh capture, because the first one already holds a "refreshed" line.
  engine::LogCapture again;
  Launch();
  EXPECT_FALSE(again.Contains("refreshed"));
  EXPECT_EQ(ReadBytes(working()), before);
}

// The puzzle's stages, levels and solutions come from the packaged file, and progress written
// through the facade is in the working copy, where a new facade (a later launch) reads it.
TEST_F(LocalDBTest, PuzzleAnswersComeFromThePackagedLevelsAndProgressIsStored) {
  {
    // The inner scope destroys this facade before the next launch, so what is read later must have
    // come from the file.
    LocalDB db = Launch();
    const auto stages = db.GetStages();
    ASSERT_GE(stages.size(), 1u);
    EXPECT_EQ(stages.front().id, 1);
    const auto levels = db.GetStageLevels(1);
    // The steps below index the first three levels.
    ASSERT_GE(levels.size(), 12u);
    EXPECT_EQ(db.GetStageIDforLevel(levels[0].id), 1);
    EXPECT_EQ(db.FindNextLevelIDInStage(levels[0].id, false), levels[1].id);
    EXPECT_FALSE(db.GetNameOfLevel(levels[0].id).empty());
    auto record = db.GetLevelData(levels[0].id);
    ASSERT_TRUE(record) << record.error().Text();
    EXPECT_FALSE(record->ballItems.empty());
    EXPECT_TRUE(db.GetSolution(levels[0].id).has_value());
    EXPECT_EQ(db.GetNumberOfStageLevels(), static_cast<int>([&] {
                size_t n = 0;
                for (const auto& s : stages) n += db.GetStageLevels(s.id).size();
                return n;
              }()));

    // The first level is open with no UnlockLevel call; the second has to be unlocked.
    EXPECT_TRUE(db.IsLevelUnlocked(levels[0].id));
    EXPECT_FALSE(db.IsLevelUnlocked(levels[1].id));
    // The call records a solve as well as answering whether it was the first. Two calls therefore
    // leave solved at 1 and solved_times at 2.
    EXPECT_TRUE(db.DidSolveLevel(levels[0].id));
    EXPECT_FALSE(db.DidSolveLevel(levels[0].id)) << "only the first solve is a first";
    db.UnlockLevel(levels[1].id, true);
    // Time is stored in whole seconds: 12.4 reads back as 12.
    db.AddTimeSpent(levels[0].id, 12.4f);
    db.DidRestartLevel(levels[0].id);
    db.ReportLevelSkipped(levels[2].id);
    db.UnlockLevel(0, true);
  }
  LocalDB again = Launch();
  const auto levels = again.GetStageLevels(1);
  const Kavro::LevelStats s = again.GetLevelStats(levels[0].id);
  EXPECT_EQ(s.solved, 1);
  EXPECT_EQ(s.solved_times, 2);
  EXPECT_EQ(s.time_spent, 12);
  EXPECT_EQ(s.restarts, 1);
  // Counts levels, not solves, so the level solved twice adds one.
  EXPECT_EQ(again.GetNumberOfSolvedLevels(), 1);
  EXPECT_TRUE(again.IsLevelUnlocked(levels[1].id));
  EXPECT_TRUE(again.WasLevelSkipped(levels[2].id));
  EXPECT_EQ(again.FindNextUnsolvedLevel(levels[0].id, false), levels[1].id);
}

// A stage opens once enough levels are solved; the solve that reaches its score names it.
TEST_F(LocalDBTest, AStageUnlocksWhenItsScoreIsReached) {
  // Creates the working copy that the SQL below edits.
  Launch();
  ExecOn(working(),
         // Stage 1 and a later stage 9 only, so 9 is the stage after 1.
         "DELETE FROM levels WHERE stage_id > 1; DELETE FROM stages WHERE id > 1;"
         "UPDATE stages SET required_score_to_unlock = 1 WHERE id = 1;"
         "INSERT INTO stages VALUES (9, 'Later', '2019-01-01 00:00:00', 0, 0, '', 2);"
         "INSERT INTO levels (id, stage_id, sort_order, last_change, leveldata) VALUES "
         "(901, 9, 1, '2019-01-01 00:00:00', '{}');");
  // The edits left the version number alone, so this launch does not refresh the tables and they
  // stay as set.
  LocalDB db = Launch();
  const auto levels = db.GetStageLevels(1);
  EXPECT_TRUE(db.IsStageLocked(9));
  db.UnlockLevel(levels[0].id, false);
  EXPECT_TRUE(db.DidSolveLevel(levels[0].id));
  EXPECT_EQ(db.NextStageWillBeUnlocked(), 1) << "stage 1 asked for one solved level";
  // With true the search may leave the stage after its last level, but a locked stage gives 0
  // instead of its first level.
  EXPECT_EQ(db.FindNextLevelIDInStage(levels.back().id, true), 0) << "stage 9 is still locked";
  EXPECT_TRUE(db.DidSolveLevel(levels[1].id));
  // Two different levels are solved now, which opens stage 9. The answer belongs to the latest
  // DidSolveLevel, so read it before the next solve replaces it.
  EXPECT_EQ(db.NextStageWillBeUnlocked(), 9);
  EXPECT_FALSE(db.IsStageLocked(9));
  EXPECT_EQ(db.FindNextLevelIDInStage(levels.back().id, true), 901);
  EXPECT_FALSE(db.DidSolveLevel(levels[1].id));
  EXPECT_EQ(db.NextStageWillBeUnlocked(), 0) << "a solve again unlocks nothing";
}

// A damaged record is refused with the level, the record and the field named.
TEST_F(LocalDBTest, BadLevelRecordsNameTheLevelTheRecordAndTheField) {
  Launch();
  ExecOn(working(),
         "INSERT INTO levels (id, stage_id, sort_order, last_change, leveldata) VALUES "
         "(801, 1, 99, 'x', ''), (802, 1, 99, 'x', '{not json'), "
         "(803, 1, 99, 'x', '{\"obstacles\":[{\"type\":42}]}'), "
         "(804, 1, 99, 'x', '{\"ballItems\":[{\"startPos\":\"up\"}]}'), "
         "(805, 1, 99, 'x', '[1,2]');");
  // Bad records do not stop the launch; they show up when GetLevelData is asked for that level.
  LocalDB db = Launch();
  // Level 800 is not among the inserted rows and stands for an unknown id. The others fail on
  // empty text, broken JSON, a type of 42 outside 0 to 17, a word in place of a position, and an
  // array at the top.
  const struct {
    int id;
    const char* says;
  } cases[] = {{800, "level 800"},
               {801, "level 801 (levels.leveldata).leveldata: empty"},
               {802, "level 802 (levels.leveldata)"},
               {803, "obstacles[0].type: expected a value from 0 to 17, found 42"},
               {804, "ballItems[0].startPos"},
               {805, "expected an object"}};
  for (const auto& c : cases) {
    const auto r = db.GetLevelData(c.id);
    // Stops at the first record that is accepted, because the next line reads an error that only a
    // failed result has.
    ASSERT_FALSE(r) << c.id;
    EXPECT_NE(r.error().Text().find(c.says), std::string::npos) << r.error().Text();
  }
}

}  // namespace
