// One process at a time owns a save folder. A second process finds it taken, reads the saved
// progress, writes nothing to the file and says why; the folder is free again however the owner
// ends, a SIGKILL included. Owners are forked children that hold the store open until told.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/save_folder_lock.h"
#include "tests/engine/prefs/prefs_test_support.h"

namespace {

using engine::LogCapture;
using engine::PlayerPrefs;
using engine::SaveFolderLock;
using prefs_test::Child;
using prefs_test::RawQuery;

class SaveFolderTest : public prefs_test::PrefsTest {};

// A child that opens the store, writes `coins`, reports 1 and then waits to be killed (or for its
// pipe to close, when it closes the store and exits).
Child Owner(const prefs_test::fs::path& file, int coins) {
  return Child([file, coins](Child& self) {
    if (!PlayerPrefs::Open(file)) _exit(prefs_test::kChildCouldNotOpen);
    PlayerPrefs::SetInt("CoinNuber", coins);
    self.Report(1);
    pause();
    _exit(0);
  });
}

TEST_F(SaveFolderTest, ASecondProcessReadsTheSaveButNeverWritesIt) {
  Child owner = Owner(file(), 250);
  ASSERT_TRUE(owner.started());
  std::int32_t step = 0;
  ASSERT_TRUE(owner.Next(&step));

  LogCapture log;
  EXPECT_FALSE(PlayerPrefs::Open(file()));
  const engine::PrefsSaveStatus status = PlayerPrefs::Status();
  EXPECT_TRUE(status.folder_in_use);
  EXPECT_FALSE(status.saved());
  EXPECT_NE(status.reason.find(dir_.string()), std::string::npos) << status.reason;
  EXPECT_NE(status.reason.find("pid " + std::to_string(owner.pid())), std::string::npos)
      << status.reason;
  EXPECT_NE(status.reason.find("progress will not be kept"), std::string::npos) << status.reason;
  EXPECT_EQ(log.Count("another game process"), 1);
  EXPECT_TRUE(PlayerPrefs::OpenPath().empty());

  // The owner's progress is there to play with; what this process changes stays in memory.
  EXPECT_EQ(PlayerPrefs::GetInt("CoinNuber"), 250);
  PlayerPrefs::SetInt("CoinNuber", 999);
  PlayerPrefs::SetInt("mine", 1);
  EXPECT_EQ(PlayerPrefs::GetInt("CoinNuber"), 999);
  PlayerPrefs::Close();
  EXPECT_EQ(RawQuery(file(), "SELECT value FROM prefs WHERE key = 'CoinNuber'"),
            std::vector<std::string>{"250"});
  EXPECT_EQ(RawQuery(file(), "SELECT count(*) FROM prefs WHERE key = 'mine'"),
            std::vector<std::string>{"0"});

  // Killed, the owner lets go at once: the kernel drops its lock.
  owner.Kill();
  owner.Reap();
  ASSERT_TRUE(PlayerPrefs::Open(file()));
  EXPECT_FALSE(PlayerPrefs::Status().folder_in_use);
  EXPECT_EQ(PlayerPrefs::GetInt("CoinNuber"), 250);
  PlayerPrefs::SetInt("CoinNuber", 260);
  EXPECT_TRUE(PlayerPrefs::Status().saved());
}

// Who owns the folder, seen from another process, as the store opens and closes it.
TEST_F(SaveFolderTest, TheFolderIsTakenFromOpenUntilCloseOrAnOpenElsewhere) {
  auto taken_elsewhere = [&] {
    // A child asks, so the answer is another process's view of this one's lock.
    Child probe([&](Child& self) {
      self.Report(static_cast<std::int32_t>(SaveFolderLock::Take(dir_).state()));
      _exit(0);
    });
    std::int32_t state = -1;
    EXPECT_TRUE(probe.Next(&state));
    probe.Reap();
    return state == static_cast<std::int32_t>(SaveFolderLock::State::InUse);
  };
  const prefs_test::fs::path elsewhere = dir_ / "other";
  struct Step {
    const char* what;
    std::function<void()> act;
    bool taken;
  };
  const Step steps[] = {
      {"not opened yet", [] {}, false},
      {"opened", [&] { ASSERT_TRUE(PlayerPrefs::Open(file())); }, true},
      {"opened again in the same folder", [&] { ASSERT_TRUE(PlayerPrefs::Open(file())); }, true},
      {"a second file in the same folder",
       [&] { ASSERT_TRUE(PlayerPrefs::Open(dir_ / "second.sqlite")); }, true},
      {"a file in another folder",
       [&] { ASSERT_TRUE(PlayerPrefs::Open(elsewhere / PlayerPrefs::kFileName)); }, false},
      {"back in the folder", [&] { ASSERT_TRUE(PlayerPrefs::Open(file())); }, true},
      {"closed", [] { PlayerPrefs::Close(); }, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(taken_elsewhere(), step.taken);
  }
}

TEST_F(SaveFolderTest, TheLockFileNamesItsOwnerAndSurvivesAKilledOwner) {
  Child owner = Owner(file(), 1);
  ASSERT_TRUE(owner.started());
  std::int32_t step = 0;
  ASSERT_TRUE(owner.Next(&step));
  const SaveFolderLock second = SaveFolderLock::Take(dir_);
  EXPECT_EQ(second.state(), SaveFolderLock::State::InUse);
  EXPECT_EQ(second.owner(), owner.pid());
  owner.Kill();
  owner.Reap();
  // The stale file with a dead process's id is no obstacle: the lock itself is gone.
  const SaveFolderLock third = SaveFolderLock::Take(dir_);
  EXPECT_TRUE(third.held());
  EXPECT_EQ(prefs_test::ReadBytes(dir_ / SaveFolderLock::kFileName),
            std::to_string(getpid()) + "\n");
}

}  // namespace
