/*
 * Checks that typed values written through PlayerPrefs read back unchanged from the in-memory
 * store, from a SQLite file and after that file is reopened. PlayerPrefs is used through static
 * calls, so the tests, their helpers and the worker threads share whichever store is current, and
 * opening another one switches them all. The case tables feed both WriteAllCases and
 * ExpectAllCases, which must run in that order on the same store. The last tests need no store:
 * they change environment variables through ScopedEnv and look at the folder DefaultUserDir picks.
 */
#include "engine/prefs/player_prefs.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "tests/engine/prefs/prefs_test_support.h"

namespace {

using engine::PlayerPrefs;
using prefs_test::PrefsTest;
using namespace std::string_literals;

// The table is a local static, built on the first call, and the writer and the checker walk the
// same rows. The two limits would show a value narrowed or given the wrong sign on its way through
// storage.
const std::vector<std::pair<std::string, int>>& IntCases() {
  static const std::vector<std::pair<std::string, int>> cases = {
      {"zero", 0},
      {"CoinNuber", 1250},
      {"negative", -42},
      {"min", std::numeric_limits<int>::min()},
      {"max", std::numeric_limits<int>::max()},
  };
  return cases;
}

// These values are easily lost in storage: a denormal can be flushed to zero, minus zero can lose
// its sign, and a NaN can come back with other payload bits.
const std::vector<std::pair<std::string, float>>& FloatCases() {
  static const std::vector<std::pair<std::string, float>> cases = {
      {"tenth", 0.1f},
      {"pi", 3.14159274f},
      {"negative", -1234.5678f},
      {"negative zero", -0.0f},
      {"smallest denormal", std::numeric_limits<float>::denorm_min()},
      {"largest", std::numeric_limits<float>::max()},
      {"lowest", std::numeric_limits<float>::lowest()},
      {"infinity", std::numeric_limits<float>::infinity()},
      {"minus infinity", -std::numeric_limits<float>::infinity()},
      {"nan with payload", std::bit_cast<float>(std::uint32_t{0x7fc12345})},
  };
  return cases;
}

// The s suffix makes a std::string of the full literal, so the embedded nul row has 12 characters;
// a plain C string would stop after "before". The large row is 4194304 x's plus "end", whose tail
// would be missing if the value were cut short.
const std::vector<std::pair<std::string, std::string>>& StringCases() {
  static const std::vector<std::pair<std::string, std::string>> cases = {
      {"empty", ""},
      {"plain", "level_07"},
      {"unicode", "Grüße, 世界, Привет, 🎉🏀"},
      {"embedded nul", "before\0after"s},
      {"quotes and sql", "'); DROP TABLE prefs; --\"%_"},
      {"newlines", "line one\nline two\r\n\ttab"},
      {"four megabytes", std::string(4 << 20, 'x') + "end"},
      {"ключ 🔑", "a key that is itself unicode"},
      {"", "a value under the empty key"},
  };
  return cases;
}

// The prefixes keep the tables apart. Both number tables have a row called "negative", and under a
// shared key the float write would replace the int.
void WriteAllCases() {
  for (const auto& [key, value] : IntCases()) PlayerPrefs::SetInt("i." + key, value);
  for (const auto& [key, value] : FloatCases()) PlayerPrefs::SetFloat("f." + key, value);
  for (const auto& [key, value] : StringCases()) PlayerPrefs::SetString("s." + key, value);
}

void ExpectAllCases(const std::string& when) {
  SCOPED_TRACE(when);
  for (const auto& [key, value] : IntCases()) {
    // No row holds 7, so a key that was lost or has the wrong type fails here. A default of 0
    // would let a lost "zero" row pass.
    EXPECT_EQ(PlayerPrefs::GetInt("i." + key, 7), value) << key;
  }
  for (const auto& [key, value] : FloatCases()) {
    // Compared as bits because == calls -0.0f equal to 0.0f and a NaN unequal even to itself.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(PlayerPrefs::GetFloat("f." + key, 7)),
              std::bit_cast<std::uint32_t>(value))
        << key;
  }
  for (const auto& [key, value] : StringCases()) {
    const std::string read = PlayerPrefs::GetString("s." + key, "default");
    // The size is compared on its own so that a shortened value reports its length, which the bare
    // true or false below does not.
    EXPECT_EQ(read.size(), value.size()) << key;
    EXPECT_TRUE(read == value) << key;  // no dump of four megabytes on failure
  }
}

TEST_F(PrefsTest, EveryTypeRoundTripsInMemoryOnDiskAndAfterReopen) {
  WriteAllCases();
  ExpectAllCases("in memory");

  // Opening a file does not bring the in-memory values along, so the cases are written again
  // before the disk is checked.
  ASSERT_TRUE(PlayerPrefs::Open(file()));
  EXPECT_EQ(PlayerPrefs::OpenPath(), file());
  WriteAllCases();
  ExpectAllCases("on disk");
  Reopen();
  ExpectAllCases("after reopening");
}

TEST_F(PrefsTest, MissingKeysGiveTheDefault) {
  ASSERT_TRUE(PlayerPrefs::Open(file()));
  EXPECT_EQ(PlayerPrefs::GetInt("absent", -5), -5);
  EXPECT_EQ(PlayerPrefs::GetFloat("absent", 2.5f), 2.5f);
  EXPECT_EQ(PlayerPrefs::GetString("absent", "fallback"), "fallback");
  EXPECT_EQ(PlayerPrefs::GetInt("absent"), 0);
  EXPECT_EQ(PlayerPrefs::GetString("absent"), "");
  // Asked after the reads, so it also shows that reading a missing key with a default does not
  // create it.
  EXPECT_FALSE(PlayerPrefs::HasKey("absent"));
}

// A key keeps the type it was last written with; a read of another type gets the default.
TEST_F(PrefsTest, ReadsOfAnotherTypeGiveTheDefaultAndTheLastWriteSetsTheType) {
  ASSERT_TRUE(PlayerPrefs::Open(file()));
  // Each row gives what the three typed reads must return after the last write: the value for the
  // matching type, and the read's own default (-1, -1.0f or "d") for the other two.
  struct Case {
    const char* written;
    int int_read;
    float float_read;
    std::string string_read;
  };
  const Case cases[] = {
      {"int", 5, -1.0f, "d"},
      {"float", -1, 5.5f, "d"},
      {"string", -1, -1.0f, "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    const std::string written = c.written;
    // Write the other types first so that the last one must replace them.
    PlayerPrefs::SetString("k", "earlier");
    PlayerPrefs::SetInt("k", 1);
    PlayerPrefs::SetFloat("k", 2.0f);
    if (written == "int") PlayerPrefs::SetInt("k", 5);
    if (written == "float") PlayerPrefs::SetFloat("k", 5.5f);
    if (written == "string") PlayerPrefs::SetString("k", "5");
    // The first pass reads the store that took the writes, the second reads what came back from
    // the file. The last Reopen leaves a store open for the next case.
    for (int pass = 0; pass < 2; ++pass) {
      EXPECT_TRUE(PlayerPrefs::HasKey("k"));
      EXPECT_EQ(PlayerPrefs::GetInt("k", -1), c.int_read);
      EXPECT_EQ(PlayerPrefs::GetFloat("k", -1.0f), c.float_read);
      EXPECT_EQ(PlayerPrefs::GetString("k", "d"), c.string_read);
      Reopen();
    }
  }
}

TEST_F(PrefsTest, OverwriteKeepsOnlyTheLatestValue) {
  ASSERT_TRUE(PlayerPrefs::Open(file()));
  for (int coins = 0; coins <= 50; coins += 10) PlayerPrefs::SetInt("CoinNuber", coins);
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("CoinNuber"), 50);
  // Six writes, 0 to 50, must leave one row. Reading 50 back would not show leftover older rows,
  // so the table is counted directly.
  EXPECT_EQ(prefs_test::RawQuery(file(), "SELECT count(*) FROM prefs"),
            std::vector<std::string>{"1"});
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllLastAcrossReopen) {
  ASSERT_TRUE(PlayerPrefs::Open(file()));
  PlayerPrefs::SetInt("soundOn", 1);
  PlayerPrefs::SetFloat("volume", 0.5f);
  PlayerPrefs::SetString("data", "Level3");

  PlayerPrefs::DeleteKey("volume");
  // Deleting a key that does not exist must do nothing and leave the others alone.
  PlayerPrefs::DeleteKey("never set");
  EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
  EXPECT_EQ(PlayerPrefs::GetFloat("volume", 9.0f), 9.0f);
  EXPECT_TRUE(PlayerPrefs::HasKey("soundOn"));
  EXPECT_TRUE(PlayerPrefs::HasKey("data"));

  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("soundOn"));
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("soundOn"));
  EXPECT_FALSE(PlayerPrefs::HasKey("data"));

  // The store still takes writes after being emptied.
  PlayerPrefs::SetInt("soundOn", 0);
  Reopen();
  // HasKey is asked because the stored value is 0, which GetInt would also return for a missing
  // key.
  EXPECT_TRUE(PlayerPrefs::HasKey("soundOn"));
}

// Reads answer from what the store has seen: a key read before it is written, rewritten, deleted
// or wiped by DeleteAll reads its latest state at once, in a batch and after it, without a reopen.
TEST_F(PrefsTest, ReadsFollowEveryChangeWithoutAReopen) {
  ASSERT_TRUE(PlayerPrefs::Open(file()));
  // This miss comes before the write on purpose: if the store remembers that a key was absent, the
  // write has to undo that.
  EXPECT_EQ(PlayerPrefs::GetInt("level", -1), -1);
  PlayerPrefs::SetInt("level", 3);
  EXPECT_EQ(PlayerPrefs::GetInt("level", -1), 3);
  PlayerPrefs::SetString("level", "four");
  // The string took over the key, so the int 3 must not linger and the read falls to its default.
  EXPECT_EQ(PlayerPrefs::GetInt("level", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("level"), "four");
  PlayerPrefs::DeleteKey("level");
  EXPECT_FALSE(PlayerPrefs::HasKey("level"));

  PlayerPrefs::SetInt("coins", 10);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 10);
  {
    // The batch ends with this block, so the two reads of 20 fall before and after its destructor.
    PlayerPrefs::Batch batch;
    PlayerPrefs::SetInt("coins", 20);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 20) << "inside the batch";
  }
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 20) << "after the batch";
  PlayerPrefs::DeleteAll();
  EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), -1);
  PlayerPrefs::SetInt("coins", 5);
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
  EXPECT_FALSE(PlayerPrefs::HasKey("level"));
}

TEST_F(PrefsTest, EachStoreKeepsItsOwnValues) {
  // Written before this test opens a file, so it lands in the in-memory store and must not show up
  // in the file.
  PlayerPrefs::SetInt("memory only", 1);
  ASSERT_TRUE(PlayerPrefs::Open(file()));
  EXPECT_FALSE(PlayerPrefs::HasKey("memory only"));
  PlayerPrefs::SetInt("first", 1);

  const prefs_test::fs::path other = dir_ / "nested" / "folders" / "other.sqlite";
  // Nothing here creates the nested folders, so Open has to.
  ASSERT_TRUE(PlayerPrefs::Open(other));
  EXPECT_TRUE(prefs_test::fs::exists(other));
  EXPECT_EQ(PlayerPrefs::OpenPath(), other);
  EXPECT_FALSE(PlayerPrefs::HasKey("first"));
  PlayerPrefs::SetInt("second", 2);

  PlayerPrefs::Close();
  EXPECT_TRUE(PlayerPrefs::OpenPath().empty());
  // With no file open, reads still work but find none of the closed file's keys.
  EXPECT_FALSE(PlayerPrefs::HasKey("second"));

  ASSERT_TRUE(PlayerPrefs::Open(file()));
  EXPECT_EQ(PlayerPrefs::GetInt("first"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("second"));
}

TEST_F(PrefsTest, RelativePathsAreOpenedFromTheWorkingFolder) {
  const prefs_test::fs::path before = prefs_test::fs::current_path();
  prefs_test::fs::current_path(dir_);
  const bool opened = PlayerPrefs::Open(":memory:");
  PlayerPrefs::SetInt("k", 1);
  // The working folder belongs to the whole process. It is restored before the first ASSERT, which
  // would return from the test and leave later ones in the wrong folder.
  prefs_test::fs::current_path(before);
  ASSERT_TRUE(opened);
  // SQLite's special name is a plain file name here.
  EXPECT_TRUE(prefs_test::fs::exists(dir_ / ":memory:"));
  // The path is reported in absolute form, so it still holds after the working folder has changed
  // back.
  EXPECT_EQ(PlayerPrefs::OpenPath(), dir_ / ":memory:");
}

// Callbacks of the ad and analytics SDKs arrive on their own threads.
TEST_F(PrefsTest, ConcurrentCallersDoNotLoseOrMixWrites) {
  ASSERT_TRUE(PlayerPrefs::Open(file()));
  constexpr int kThreads = 4;
  constexpr int kWrites = 40;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kWrites; ++i) {
        const std::string key = "t" + std::to_string(t) + "." + std::to_string(i);
        // With fewer than 1000 writes per thread the values are unique: thread 2 at write 5 stores
        // 2005, so a mixed-up write is recognisable.
        PlayerPrefs::SetInt(key, t * 1000 + i);
        PlayerPrefs::SetString(key + ".s", key);
        // A wrong read-back in a worker leaves a marker key, which the main thread looks for after
        // joining.
        if (PlayerPrefs::GetInt(key, -1) != t * 1000 + i) PlayerPrefs::SetInt("mismatch", 1);
        // Every thread asks for a key that thread 0 writes, so lookups cross with another thread's
        // writes. The answer depends on timing and is ignored.
        PlayerPrefs::HasKey("t0.0");
      }
    });
  }
  // Joining must come before the checks, and before the vector goes: destroying a std::thread that
  // is still joinable ends the program.
  for (std::thread& thread : threads) thread.join();
  EXPECT_FALSE(PlayerPrefs::HasKey("mismatch"));
  Reopen();
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kWrites; ++i) {
      const std::string key = "t" + std::to_string(t) + "." + std::to_string(i);
      ASSERT_EQ(PlayerPrefs::GetInt(key, -1), t * 1000 + i) << key;
      ASSERT_EQ(PlayerPrefs::GetString(key + ".s"), key);
    }
  }
}

// Sets or clears environment variables for one test and puts them back afterwards.
class ScopedEnv {
 public:
  void Set(const char* name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name);
    // The old value is copied before Apply, since setenv may invalidate the pointer from getenv.
    // nullopt records that the variable was unset, which differs from empty.
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    Apply(name, value);
  }
  ~ScopedEnv() {
    // Undone newest first, so a variable set twice ends with the value it had before the first
    // Set.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) Apply(it->first, it->second);
  }

 private:
  // An empty string sets the variable to empty, while nullopt removes it; the folder cases below
  // use both.
  static void Apply(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  // Only the name's pointer is kept, so it must outlive this object; string literals do.
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// The first usable variable wins. In the "relative xdg" row there is no override and
// "relative/data" is not absolute, so the folder is built from HOME as /home/p/.local/share/kavro.
TEST(PlayerPrefsUserDir, FollowsTheOverrideThenXdgThenHome) {
  using Env = std::optional<std::string>;
  struct Case {
    const char* name;
    Env userdir, xdg, home;
    std::string expected;
  };
  const Case cases[] = {
      {"override wins", "/srv/kavro-user", "/xdg", "/home/p", "/srv/kavro-user"},
      {"xdg data home", std::nullopt, "/xdg", "/home/p", "/xdg/kavro"},
      {"empty override is unset", "", "/xdg", "/home/p", "/xdg/kavro"},
      {"relative xdg is ignored", std::nullopt, "relative/data", "/home/p",
       "/home/p/.local/share/kavro"},
      {"empty xdg is unset", std::nullopt, "", "/home/p", "/home/p/.local/share/kavro"},
      {"home only", std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/kavro"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made inside the loop so that each case's changes are undone before the next one starts.
    ScopedEnv env;
    env.Set("KAVRO_USERDIR", c.userdir);
    env.Set("XDG_DATA_HOME", c.xdg);
    env.Set("HOME", c.home);
    EXPECT_EQ(PlayerPrefs::DefaultUserDir(), prefs_test::fs::path(c.expected));
  }
}

TEST(PlayerPrefsUserDir, WithoutHomeUsesTheUserDatabase) {
  ScopedEnv env;
  env.Set("KAVRO_USERDIR", std::nullopt);
  env.Set("XDG_DATA_HOME", std::nullopt);
  env.Set("HOME", std::nullopt);
  const prefs_test::fs::path dir = PlayerPrefs::DefaultUserDir();
  // The home folder depends on the account running the test, so only the shape is checked: an
  // absolute path ending in share/kavro.
  EXPECT_TRUE(dir.is_absolute()) << dir;
  EXPECT_EQ(dir.filename(), "kavro");
  EXPECT_EQ(dir.parent_path().filename(), "share");
}

}  // namespace
