// Writes that cannot reach the file (a lock held by another connection, a full disk), a save in
// a read-only folder, and stored rows whose value does not fit their kind. Each case checks the
// exact outcome: nothing reported as stored is lost, the reason names the file, nothing hangs.
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "tests/engine/prefs/prefs_test_support.h"

namespace {

using engine::LogCapture;
using engine::PlayerPrefs;
using engine::PrefsSaveStatus;
using prefs_test::PrefsTest;
using prefs_test::RawQuery;
using prefs_test::fs::path;

// Something that keeps every write from reaching the file until it is lifted.
struct Obstacle {
  const char* name;
  const char* reason;  // words the reported reason must contain
  std::function<void(const path& file)> raise;
  std::function<void()> lift;
};

sqlite3* g_holder = nullptr;
rlimit g_saved_limit{};

void PrintTo(const Obstacle& obstacle, std::ostream* out) {
  *out << obstacle.name;
}

const std::vector<Obstacle>& Obstacles() {
  static const std::vector<Obstacle> cases = {
      {"lock held by another connection", "database is locked",
       [](const path& file) {
         ASSERT_EQ(sqlite3_open(file.c_str(), &g_holder), SQLITE_OK);
         ASSERT_EQ(
             sqlite3_exec(g_holder, "BEGIN IMMEDIATE; INSERT INTO prefs VALUES('held', 'int', 1)",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
       },
       [] {
         sqlite3_exec(g_holder, "ROLLBACK", nullptr, nullptr, nullptr);
         sqlite3_close(g_holder);
         g_holder = nullptr;
       }},
      // The process may not grow any file: every write to the log fails as on a full disk.
      {"no room to write", "disk I/O error",
       [](const path&) {
         signal(SIGXFSZ, SIG_IGN);
         getrlimit(RLIMIT_FSIZE, &g_saved_limit);
         rlimit tiny = g_saved_limit;
         tiny.rlim_cur = 1;
         ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
       },
       [] {
         setrlimit(RLIMIT_FSIZE, &g_saved_limit);
         signal(SIGXFSZ, SIG_DFL);
       }},
  };
  return cases;
}

class PrefsObstacleTest : public PrefsTest, public ::testing::WithParamInterface<Obstacle> {};

TEST_P(PrefsObstacleTest, WritesWaitInMemoryAreReportedAndReachTheFileOnceItIsLifted) {
  const Obstacle& obstacle = GetParam();
  ASSERT_TRUE(PlayerPrefs::Open(file()));
  PlayerPrefs::SetInt("CoinNuber", 100);
  std::vector<PrefsSaveStatus> heard;
  PlayerPrefs::SetSaveListener([&](const PrefsSaveStatus& status) { heard.push_back(status); });

  LogCapture log;
  obstacle.raise(file());
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 40; ++i) PlayerPrefs::SetInt("n" + std::to_string(i), i);
  PlayerPrefs::SetInt("CoinNuber", 156);
  PlayerPrefs::DeleteKey("n0");
  const auto spent = std::chrono::steady_clock::now() - start;
  const PrefsSaveStatus during = PlayerPrefs::Status();
  obstacle.lift();
  PlayerPrefs::SetSaveListener({});

  // A hang guard, far above a few short lock waits (the old store waited a second per write).
  EXPECT_LT(spent, std::chrono::seconds(3));
  EXPECT_FALSE(during.saved());
  EXPECT_TRUE(during.persistent);
  EXPECT_EQ(during.unsaved, 41);
  EXPECT_NE(during.reason.find(file().string()), std::string::npos) << during.reason;
  EXPECT_NE(during.reason.find(obstacle.reason), std::string::npos) << during.reason;
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_FALSE(heard[0].saved());
  EXPECT_EQ(log.Count("cannot save to " + file().string()), 1);
  // Reads see what waits; the file still holds only what was stored before.
  EXPECT_EQ(PlayerPrefs::GetInt("CoinNuber"), 156);
  EXPECT_FALSE(PlayerPrefs::HasKey("n0"));
  EXPECT_EQ(RawQuery(file(), "SELECT value FROM prefs WHERE key = 'CoinNuber'"),
            std::vector<std::string>{"100"});

  EXPECT_TRUE(PlayerPrefs::Flush());
  EXPECT_TRUE(PlayerPrefs::Status().saved());
  EXPECT_TRUE(PlayerPrefs::Status().reason.empty());
  EXPECT_EQ(RawQuery(file(), "SELECT value FROM prefs WHERE key = 'CoinNuber'"),
            std::vector<std::string>{"156"});
  EXPECT_EQ(RawQuery(file(), "SELECT count(*) FROM prefs WHERE key LIKE 'n%'"),
            std::vector<std::string>{"39"});
  EXPECT_EQ(RawQuery(file(), "SELECT count(*) FROM prefs WHERE key = 'held'"),
            std::vector<std::string>{"0"});
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsObstacleTest, ::testing::ValuesIn(Obstacles()),
                         [](const auto& param_info) {
                           std::string name = param_info.param.name;
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// Rows as a hand edit or another tool may leave them: the value does not fit the row's kind.
struct MisfitRow {
  const char* name;
  const char* kind;
  const char* value_sql;
  const char* stored_type;  // typeof(value) kept in set_aside_values
};

class PrefsMisfitTest : public PrefsTest, public ::testing::WithParamInterface<MisfitRow> {};

void PrintTo(const MisfitRow& row, std::ostream* out) {
  *out << row.name;
}

TEST_P(PrefsMisfitTest, ReadsAsTheDefaultLogsOnceAndIsSetAsideBeforeItIsReplaced) {
  const MisfitRow& row = GetParam();
  ASSERT_TRUE(PlayerPrefs::Open(file()));
  PlayerPrefs::SetInt("other", 7);
  PlayerPrefs::Close();
  RawQuery(file(), std::string("INSERT INTO prefs VALUES('CoinNuber', '") + row.kind + "', " +
                       row.value_sql + ")");
  ASSERT_TRUE(PlayerPrefs::Open(file()));

  LogCapture log;
  EXPECT_EQ(PlayerPrefs::GetInt("CoinNuber", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetFloat("CoinNuber", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("CoinNuber", "d"), "d");
  EXPECT_FALSE(PlayerPrefs::HasKey("CoinNuber"));
  EXPECT_EQ(log.Count("\"CoinNuber\" in " + file().string()), 1);

  PlayerPrefs::SetInt("CoinNuber", 56);
  EXPECT_EQ(PlayerPrefs::GetInt("CoinNuber"), 56);
  EXPECT_EQ(RawQuery(file(),
                     "SELECT key || '|' || kind || '|' || type || '|' || "
                     "(quote(value) = quote(" +
                         std::string(row.value_sql) + ")) FROM set_aside_values"),
            std::vector<std::string>{std::string("CoinNuber|") + row.kind + "|" + row.stored_type +
                                     "|1"});
  // A later write of a fitting row sets nothing more aside, and other keys are untouched.
  PlayerPrefs::SetInt("CoinNuber", 57);
  PlayerPrefs::DeleteAll();
  EXPECT_EQ(RawQuery(file(), "SELECT count(*) FROM set_aside_values"),
            std::vector<std::string>{"1"});
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsMisfitTest,
                         ::testing::Values(MisfitRow{"IntAsText", "int", "'100'", "text"},
                                           MisfitRow{"IntAsReal", "int", "100.5", "real"},
                                           MisfitRow{"IntAsBlob", "int", "x'00ff'", "blob"},
                                           MisfitRow{"IntBeyond32Bits", "int", "9999999999",
                                                     "integer"},
                                           MisfitRow{"FloatAsText", "float", "'0.5'", "text"},
                                           MisfitRow{"FloatNegative", "float", "-1", "integer"},
                                           MisfitRow{"StringAsInteger", "string", "12", "integer"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(PrefsTest, MisfitRowsAreSetAsideByDeleteAllToo) {
  ASSERT_TRUE(PlayerPrefs::Open(file()));
  PlayerPrefs::Close();
  RawQuery(file(), "INSERT INTO prefs VALUES('a', 'int', 'x'), ('b', 'int', 3)");
  ASSERT_TRUE(PlayerPrefs::Open(file()));
  PlayerPrefs::DeleteAll();
  EXPECT_EQ(RawQuery(file(), "SELECT key FROM set_aside_values"), std::vector<std::string>{"a"});
  EXPECT_EQ(RawQuery(file(), "SELECT count(*) FROM prefs"), std::vector<std::string>{"0"});
}

// A batch commits once at its end: until then the file holds none of it and reads see all of it.
TEST_F(PrefsTest, ABatchCommitsAllItsWritesTogetherAtItsEnd) {
  ASSERT_TRUE(PlayerPrefs::Open(file()));
  PlayerPrefs::SetInt("before", 1);
  {
    PlayerPrefs::Batch outer;
    PlayerPrefs::SetInt("a", 1);
    {
      PlayerPrefs::Batch inner;
      PlayerPrefs::SetString("b", "two");
      PlayerPrefs::DeleteKey("before");
    }
    EXPECT_EQ(RawQuery(file(), "SELECT group_concat(key) FROM prefs"),
              std::vector<std::string>{"before"});
    EXPECT_EQ(PlayerPrefs::GetString("b"), "two");
    EXPECT_FALSE(PlayerPrefs::HasKey("before"));
    EXPECT_EQ(PlayerPrefs::Status().unsaved, 3);
  }
  EXPECT_TRUE(PlayerPrefs::Status().saved());
  EXPECT_EQ(
      RawQuery(file(), "SELECT group_concat(key, ',') FROM (SELECT key FROM prefs ORDER BY key)"),
      std::vector<std::string>{"a,b"});
}

// One commit of many keys: each row gets its own value and kind, and each misfit row it replaces
// is set aside, whatever order the kinds and deletions come in.
TEST_F(PrefsTest, ABatchOfManyKeysStoresEachValueAndSetsAsideEachMisfit) {
  ASSERT_TRUE(PlayerPrefs::Open(file()));
  PlayerPrefs::Close();
  RawQuery(file(),
           "INSERT INTO prefs VALUES('m1', 'int', 'x'), ('m2', 'float', -1), "
           "('gone', 'int', 4), ('kept', 'int', 5)");
  ASSERT_TRUE(PlayerPrefs::Open(file()));
  {
    PlayerPrefs::Batch batch;
    PlayerPrefs::SetString("m1", "one");
    PlayerPrefs::DeleteKey("gone");
    PlayerPrefs::SetInt("m2", 2);
    PlayerPrefs::SetFloat("f", 0.5f);
    PlayerPrefs::SetInt("i", -3);
  }
  ASSERT_TRUE(PlayerPrefs::Status().saved());
  EXPECT_EQ(RawQuery(file(),
                     "SELECT group_concat(key || '=' || kind || ':' || quote(value), ' ') "
                     "FROM (SELECT * FROM prefs ORDER BY key)"),
            std::vector<std::string>{"f=float:1056964608 i=int:-3 kept=int:5 m1=string:'one' "
                                     "m2=int:2"});
  EXPECT_EQ(RawQuery(file(),
                     "SELECT group_concat(key, ',') FROM "
                     "(SELECT key FROM set_aside_values ORDER BY key)"),
            std::vector<std::string>{"m1,m2"});
}

// The save in a folder this process may not write: its values are read, the game is told that
// progress will not be kept, and it plays on in memory. Root writes anywhere, so as root the
// child process drops to the "nobody" account first.
TEST_F(PrefsTest, AReadOnlyFolderIsReadAndReportedAndPlayedOnInMemory) {
  ASSERT_TRUE(PlayerPrefs::Open(file()));
  PlayerPrefs::SetInt("CoinNuber", 300);
  PlayerPrefs::SetString("data", "Level7");
  PlayerPrefs::Close();
  ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
  std::vector<path> names_before;
  for (const auto& entry : prefs_test::fs::directory_iterator(dir_))
    names_before.push_back(entry.path());

  enum Check : std::int32_t { kOpened = 1, kRead = 2, kTold = 4, kPlaysOn = 8, kDone = 16 };
  prefs_test::Child child([&](prefs_test::Child& self) {
    if (geteuid() == 0) {
      const passwd* nobody = getpwnam("nobody");
      if (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(7);
    }
    std::int32_t result = 0;
    if (!PlayerPrefs::Open(file())) result |= kOpened;
    if (PlayerPrefs::GetInt("CoinNuber") == 300 && PlayerPrefs::GetString("data") == "Level7")
      result |= kRead;
    const PrefsSaveStatus status = PlayerPrefs::Status();
    if (!status.saved() && !status.persistent &&
        status.reason.find(file().string()) != std::string::npos &&
        status.reason.find("progress will not be kept") != std::string::npos)
      result |= kTold;
    PlayerPrefs::SetInt("CoinNuber", 350);
    if (PlayerPrefs::GetInt("CoinNuber") == 350 && !PlayerPrefs::Status().saved())
      result |= kPlaysOn;
    self.Report(result | kDone);
    _exit(0);
  });
  ASSERT_TRUE(child.started());
  std::int32_t result = 0;
  EXPECT_TRUE(child.Next(&result));
  const int status = child.Reap();
  chmod(dir_.c_str(), 0755);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << prefs_test::DescribeStatus(status);
  EXPECT_EQ(result, kOpened | kRead | kTold | kPlaysOn | kDone);

  std::vector<path> names_after;
  for (const auto& entry : prefs_test::fs::directory_iterator(dir_))
    names_after.push_back(entry.path());
  EXPECT_EQ(names_after, names_before);
  ASSERT_TRUE(PlayerPrefs::Open(file()));
  EXPECT_EQ(PlayerPrefs::GetInt("CoinNuber"), 300);
}

}  // namespace
