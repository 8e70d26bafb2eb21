// The browser build copies the preference store to IndexedDB after every frame in which SQLite
// made a file durable; the counter is how it knows. A commit must be counted (or a write would
// never be stored), a read must not (or every frame would start a copy), and the store's WAL mode
// must work through the layer with the exclusive locking the browser build compiles SQLite with.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "app/web/sqlite_sync_counter.h"

namespace {

namespace fs = std::filesystem;

class SqliteSyncCounterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kavro_web::SqliteSyncCounter::Install());
    // The rest of this process keeps SQLite's own default; these tests name the layer.
    sqlite3_vfs* counted = sqlite3_vfs_find("kavro-counted");
    ASSERT_NE(counted, nullptr);
    sqlite3_vfs* base = nullptr;
    for (sqlite3_vfs* v = sqlite3_vfs_find(nullptr); v; v = v->pNext)
      if (v != counted && std::string(v->zName) == "unix") base = v;
    ASSERT_NE(base, nullptr);
    sqlite3_vfs_register(base, 1);
    dir_ =
        fs::temp_directory_path() /
        ("kavro_sync_counter_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (db_) sqlite3_close(db_);
    fs::remove_all(dir_);
  }
  int Open(const fs::path& file, int flags) {
    return sqlite3_open_v2(file.c_str(), &db_, flags, "kavro-counted");
  }
  void Exec(const char* sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << error;
  }

  fs::path dir_;
  sqlite3* db_ = nullptr;
};

TEST_F(SqliteSyncCounterTest, CountsEachCommitOfAWalStoreAndNoRead) {
  ASSERT_EQ(Open(dir_ / "prefs.sqlite", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), SQLITE_OK);
  Exec("PRAGMA locking_mode = EXCLUSIVE");
  sqlite3_stmt* mode = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db_, "PRAGMA journal_mode = WAL", -1, &mode, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
  sqlite3_finalize(mode);
  Exec("PRAGMA synchronous = FULL");
  Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value)");

  for (int i = 0; i < 3; ++i) {
    const uint64_t before = kavro_web::SqliteSyncCounter::syncs();
    Exec(("INSERT OR REPLACE INTO prefs VALUES('coins', " + std::to_string(i) + ")").c_str());
    EXPECT_GT(kavro_web::SqliteSyncCounter::syncs(), before) << "commit " << i;
  }
  const uint64_t before_read = kavro_web::SqliteSyncCounter::syncs();
  Exec("SELECT value FROM prefs WHERE key = 'coins'");
  EXPECT_EQ(kavro_web::SqliteSyncCounter::syncs(), before_read);
  // What was counted is what a reopened file holds (opened the way the browser build opens it).
  sqlite3_close(db_);
  db_ = nullptr;
  ASSERT_EQ(Open(dir_ / "prefs.sqlite", SQLITE_OPEN_READWRITE), SQLITE_OK);
  Exec("PRAGMA locking_mode = EXCLUSIVE");
  sqlite3_stmt* read = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db_, "SELECT value FROM prefs", -1, &read, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(read, 0), 2);
  sqlite3_finalize(read);
}

TEST_F(SqliteSyncCounterTest, AFileThatCannotBeOpenedFailsCleanly) {
  const uint64_t before = kavro_web::SqliteSyncCounter::syncs();
  EXPECT_NE(Open(dir_ / "missing" / "prefs.sqlite", SQLITE_OPEN_READWRITE), SQLITE_OK);
  EXPECT_EQ(kavro_web::SqliteSyncCounter::syncs(), before);
}

}  // namespace
