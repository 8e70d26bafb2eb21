/*
 * Checks what PlayerPrefs::Open does when the path it is given holds damage, a foreign schema, a
 * locked database or nothing that can be created. Each damage case builds its file first; the test
 * keeps a copy of the bytes, opens the store, and then compares the file that was moved aside with
 * that copy. The remaining tests cover the limits of that rule: healthy and busy files stay where
 * they are, a log travels with its damaged file, and a failed Open still leaves values usable in
 * memory. The store is static state shared by all of these steps, so files are built or
 * overwritten only while it is closed.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "tests/engine/prefs/prefs_test_support.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::PlayerPrefs;
using prefs_test::PrefsTest;
using prefs_test::fs::path;

// The same size and seed give the same bytes on every run, so a failing case can be repeated.
std::string SeededGarbage(std::size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(rng());
  return bytes;
}

// A healthy store with enough values to span many pages, closed so that it is all in the file.
void MakeStore(const path& file) {
  ASSERT_TRUE(PlayerPrefs::Open(file));
  for (int i = 0; i < 400; ++i) {
    PlayerPrefs::SetString("key" + std::to_string(i),
                           std::string(300, static_cast<char>('a' + i % 26)));
  }
  PlayerPrefs::Close();
  // SQLite removes the log when the last connection closes cleanly. A log left here would hold
  // pages that the damage cases, which edit only the main file, would miss.
  ASSERT_FALSE(prefs_test::fs::exists(file.string() + "-wal"));
}

int ErrorLines(const LogCapture& log) {
  int count = 0;
  for (const auto& entry : log.entries()) count += entry.level == LogLevel::Error;
  return count;
}

// A way to put something unusable at the store's path. make runs before the test's own Open and
// must leave the store closed.
struct DamageCase {
  const char* name;
  std::function<void(const path& file)> make;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DamageCase.
void PrintTo(const DamageCase& damage, std::ostream* out) {
  *out << damage.name;
}

const std::vector<DamageCase>& DamageCases() {
  static const std::vector<DamageCase> cases = {
      {"garbage", [](const path& f) { prefs_test::WriteBytes(f, SeededGarbage(8192, 7)); }},
      {"short text", [](const path& f) { prefs_test::WriteBytes(f, "not a database\n"); }},
      {"header cut short",
       [](const path& f) {
         MakeStore(f);
         // An SQLite header is 100 bytes long, so 60 bytes keep the leading signature but lose
         // later header fields.
         prefs_test::fs::resize_file(f, 60);
       }},
      {"truncated to half",
       [](const path& f) {
         MakeStore(f);
         // The header survives whole here; what is missing is the pages behind it.
         prefs_test::fs::resize_file(f, prefs_test::fs::file_size(f) / 2);
       }},
      {"page overwritten",
       [](const path& f) {
         MakeStore(f);
         std::string bytes = prefs_test::ReadBytes(f);
         const std::string junk = SeededGarbage(4096, 11);
         // Offset 4096 is where the second 4096-byte page starts. The first page, with the header,
         // stays intact and the length does not change, so only a look past the first page shows
         // the damage.
         bytes.replace(4096, junk.size(), junk);
         prefs_test::WriteBytes(f, bytes);
       }},
      {"folder in its place",
       [](const path& f) {
         prefs_test::fs::create_directory(f);
         prefs_test::WriteBytes(f / "inside.txt", "kept");
       }},
      {"prefs table of another shape",
       [](const path& f) { prefs_test::RawQuery(f, "CREATE TABLE prefs(name TEXT, data BLOB)"); }},
      {"prefs key not primary",
       [](const path& f) {
         // The column names are the expected ones, but nothing keeps key unique.
         prefs_test::RawQuery(f, "CREATE TABLE prefs(key TEXT, kind TEXT, value)");
       }},
      {"prefs is a view",
       [](const path& f) {
         // A view can offer the same column names as the table, yet it cannot be written like one.
         prefs_test::RawQuery(f, "CREATE VIEW prefs AS SELECT 1 AS key, 2 AS kind, 3 AS value");
       }},
  };
  return cases;
}

class PrefsDamagedFileTest : public PrefsTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PrefsDamagedFileTest, IsMovedAsideLoggedOnceAndReplacedByAFreshStore) {
  GetParam().make(file());
  const bool was_folder = prefs_test::fs::is_directory(file());
  // Taken before Open, so the comparison further down shows that the evidence was moved byte for
  // byte.
  const std::string original = was_folder ? "" : prefs_test::ReadBytes(file());

  // Capture starts after make, because building a case may open a store itself and its log lines
  // must not count.
  LogCapture log;
  ASSERT_TRUE(PlayerPrefs::Open(file()));
  EXPECT_EQ(PlayerPrefs::OpenPath(), file());

  EXPECT_EQ(ErrorLines(log), 1) << ::testing::PrintToString(log.lines());
  EXPECT_EQ(log.Count(file().string()), 1);
  const std::vector<path> moved = prefs_test::MovedAside(dir_);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_TRUE(
      moved[0].filename().string().starts_with(std::string(PlayerPrefs::kFileName) + ".corrupt-"));
  EXPECT_TRUE(log.Contains(moved[0].string()));
  if (was_folder) {
    EXPECT_EQ(prefs_test::ReadBytes(moved[0] / "inside.txt"), "kept");
  } else {
    EXPECT_TRUE(prefs_test::ReadBytes(moved[0]) == original) << "the moved file was changed";
  }

  // The fresh store is empty, works and lasts.
  EXPECT_FALSE(PlayerPrefs::HasKey("key0"));
  PlayerPrefs::SetInt("level_id", 12);
  // Drops the line about the damage, so the zero expected below covers the second opening alone.
  log.Clear();
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("level_id"), 12);
  EXPECT_EQ(ErrorLines(log), 0);
  EXPECT_EQ(prefs_test::MovedAside(dir_).size(), 1u);
  EXPECT_EQ(prefs_test::IntegrityCheck(file()), "ok");
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsDamagedFileTest, ::testing::ValuesIn(DamageCases()),
                         [](const auto& param_info) {
                           std::string name = param_info.param.name;
                           for (char& c : name) {
                             // Test names may hold only letters, digits and underscores: "short
                             // text" becomes "short_text". Two cases must not become equal this
                             // way.
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

TEST_F(PrefsTest, HealthyFilesAreNotMovedAside) {
  prefs_test::WriteBytes(file(), "");  // an empty file is an empty database
  ASSERT_TRUE(PlayerPrefs::Open(file()));
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::Close();
  // A database with tables of its own only gains ours.
  prefs_test::RawQuery(dir_ / "other.sqlite", "CREATE TABLE notes(text)");
  LogCapture log;
  ASSERT_TRUE(PlayerPrefs::Open(dir_ / "other.sqlite"));
  // Opened without a Close in between, so this also checks that Open switches from one store to
  // another.
  ASSERT_TRUE(PlayerPrefs::Open(file()));
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
  EXPECT_EQ(ErrorLines(log), 0);
  EXPECT_TRUE(prefs_test::MovedAside(dir_).empty());
}

// A WAL beside a damaged file goes with it; left behind, it could be replayed into the new store.
TEST_F(PrefsTest, TheLogOfADamagedFileGoesWithIt) {
  // Nothing here creates the "source" folder; the test relies on Open to make it.
  const path source = dir_ / "source" / PlayerPrefs::kFileName;
  MakeStore(source);
  ASSERT_TRUE(PlayerPrefs::Open(source));
  for (int i = 0; i < 20; ++i) PlayerPrefs::SetInt("stale" + std::to_string(i), i);
  // Copy while open, so that the new values are in the WAL only.
  prefs_test::fs::copy_file(source, file());
  // Must come before Close, which would fold the log into the source file and delete it.
  prefs_test::fs::copy_file(source.string() + "-wal", file().string() + "-wal");
  PlayerPrefs::Close();
  std::string bytes = prefs_test::ReadBytes(file());
  // The overwritten page spans bytes 49152 to 53247, so a file above 65536 bytes is sure to
  // contain it whole. The 400 values of 300 characters alone take 120000.
  ASSERT_GT(bytes.size(), 16u * 4096);
  bytes.replace(12 * 4096, 4096, SeededGarbage(4096, 3));
  prefs_test::WriteBytes(file(), bytes);

  ASSERT_TRUE(PlayerPrefs::Open(file()));
  // This key was only in the log, so finding it would mean the old log had been replayed into the
  // new store.
  EXPECT_FALSE(PlayerPrefs::HasKey("stale0"));
  EXPECT_FALSE(PlayerPrefs::HasKey("key0"));
  const std::vector<path> moved = prefs_test::MovedAside(dir_);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_TRUE(prefs_test::fs::exists(moved[0].string() + "-wal"));
}

TEST_F(PrefsTest, TwoDamagedFilesInOneSecondGetDistinctNames) {
  for (int round = 0; round < 2; ++round) {
    // The second round overwrites the fresh store made by the first, which must not be open at
    // that moment.
    PlayerPrefs::Close();
    prefs_test::WriteBytes(file(), SeededGarbage(2048, static_cast<unsigned>(round)));
    ASSERT_TRUE(PlayerPrefs::Open(file()));
  }
  EXPECT_EQ(prefs_test::MovedAside(dir_).size(), 2u);
}

// Another connection holding the lock is no damage: the file stays, Open fails, values survive.
TEST_F(PrefsTest, ABusyFileIsLeftAlone) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  // The table and the row 300 are committed before BEGIN EXCLUSIVE; only the row 'x' belongs to
  // the open transaction, so the later ROLLBACK removes it alone.
  ASSERT_EQ(sqlite3_exec(other,
                         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, "
                         "value NOT NULL); INSERT INTO prefs VALUES('CoinNuber', 'int', 300);"
                         "BEGIN EXCLUSIVE; INSERT INTO prefs VALUES('x', 'int', 1);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);

  LogCapture log;
  EXPECT_FALSE(PlayerPrefs::Open(file()));
  EXPECT_TRUE(PlayerPrefs::OpenPath().empty());
  EXPECT_TRUE(prefs_test::MovedAside(dir_).empty());
  EXPECT_EQ(log.Count(file().string()), 1);

  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  ASSERT_TRUE(PlayerPrefs::Open(file()));
  EXPECT_EQ(PlayerPrefs::GetInt("CoinNuber"), 300);
  EXPECT_FALSE(PlayerPrefs::HasKey("x"));
}

TEST_F(PrefsTest, WhenNoStoreCanBeMadeItStaysInMemory) {
  prefs_test::WriteBytes(dir_ / "a file", "");
  // A regular file stands where a parent folder is needed, so creation fails whatever rights the
  // process has, even for root.
  const path impossible = dir_ / "a file" / PlayerPrefs::kFileName;
  PlayerPrefs::SetInt("earlier", 1);

  LogCapture log;
  EXPECT_FALSE(PlayerPrefs::Open(impossible));
  EXPECT_FALSE(PlayerPrefs::Open(""));
  EXPECT_EQ(ErrorLines(log), 2);
  EXPECT_TRUE(log.Contains(impossible.string()));
  EXPECT_TRUE(PlayerPrefs::OpenPath().empty());

  // A failed Open also drops what was held in memory before it; values set afterwards are kept
  // there.
  EXPECT_FALSE(PlayerPrefs::HasKey("earlier"));
  PlayerPrefs::SetString("data", "Level2");
  EXPECT_EQ(PlayerPrefs::GetString("data"), "Level2");
}

}  // namespace
