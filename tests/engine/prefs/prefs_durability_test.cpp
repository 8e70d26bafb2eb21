// A write whose call returned must survive the process being killed at once, and a kill in the
// middle of writing must leave a sound file. A forked child writes and is killed; the parent then
// checks the file with a fresh store.
//
// The child never returns into the test framework: it ends by SIGKILL or _exit, so no
// destructors, exit handlers or sanitizer reports of the parent's state run twice.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/prefs/player_prefs.h"
#include "tests/engine/prefs/prefs_test_support.h"

namespace {

using engine::PlayerPrefs;
using prefs_test::PrefsTest;

using prefs_test::Child;
using prefs_test::DescribeStatus;
using prefs_test::kChildCouldNotOpen;
using prefs_test::kChildRanOut;

class PrefsDurabilityTest : public PrefsTest {
 protected:
  // The parent's view of the file the child left: sound, and opened without being moved aside.
  void ExpectSoundFileAndOpen() {
    EXPECT_EQ(prefs_test::IntegrityCheck(file()), "ok");
    ASSERT_TRUE(PlayerPrefs::Open(file()));
    EXPECT_TRUE(prefs_test::MovedAside(dir_).empty());
  }
};

TEST_F(PrefsDurabilityTest, EachKindOfWriteSurvivesAKillRightAfterItReturns) {
  const std::string long_text(200000, 'z');
  const float odd_float = std::bit_cast<float>(std::uint32_t{0x3e99999a});
  enum class Kind { Int, Float, String };
  for (Kind kind : {Kind::Int, Kind::Float, Kind::String}) {
    SCOPED_TRACE(static_cast<int>(kind));
    PlayerPrefs::Close();
    std::error_code ec;
    prefs_test::fs::remove_all(dir_, ec);

    Child child([&](Child& self) {
      if (!PlayerPrefs::Open(file())) _exit(kChildCouldNotOpen);
      if (kind == Kind::Int) PlayerPrefs::SetInt("CoinNuber", -123456);
      if (kind == Kind::Float) PlayerPrefs::SetFloat("volume", odd_float);
      if (kind == Kind::String) PlayerPrefs::SetString("solutions", long_text);
      self.Report(1);
      raise(SIGKILL);
    });
    ASSERT_TRUE(child.started());
    std::int32_t report = 0;
    EXPECT_TRUE(child.Next(&report));
    const int status = child.Reap();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << DescribeStatus(status);
    ASSERT_EQ(report, 1);

    ExpectSoundFileAndOpen();
    if (kind == Kind::Int) {
      EXPECT_EQ(PlayerPrefs::GetInt("CoinNuber"), -123456);
    }
    if (kind == Kind::Float) {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(PlayerPrefs::GetFloat("volume")), 0x3e99999au);
    }
    if (kind == Kind::String) {
      EXPECT_TRUE(PlayerPrefs::GetString("solutions") == long_text);
    }
  }
}

std::string Key(const char* prefix, std::int32_t n) {
  return prefix + std::to_string(n);
}

// The child writes without pause and reports each step; the parent kills it after a seeded
// number of steps plus a seeded spin, so the kill lands at varying points inside a write.
TEST_F(PrefsDurabilityTest, AKillDuringManyWritesKeepsEveryReturnedWriteAndASoundFile) {
  constexpr std::int32_t kSteps = 100000;
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    PlayerPrefs::Close();
    std::error_code ec;
    prefs_test::fs::remove_all(dir_, ec);
    std::mt19937 rng(seed);
    const int kill_after = std::uniform_int_distribution<int>(1, 60)(rng);
    const auto spin = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(rng));

    Child child([&](Child& self) {
      if (!PlayerPrefs::Open(file())) _exit(kChildCouldNotOpen);
      for (std::int32_t n = 0; n < kSteps; ++n) {
        PlayerPrefs::SetInt(Key("n", n), n);
        PlayerPrefs::SetString(Key("s", n), std::string(static_cast<std::size_t>(n % 50) * 40,
                                                        static_cast<char>('a' + n % 26)));
        PlayerPrefs::SetInt("last", n);
        if (n % 7 == 3) PlayerPrefs::DeleteKey(Key("n", n - 1));
        self.Report(n);
      }
      _exit(kChildRanOut);
    });
    ASSERT_TRUE(child.started());

    std::vector<std::int32_t> returned;
    std::int32_t n = 0;
    while (static_cast<int>(returned.size()) < kill_after && child.Next(&n)) returned.push_back(n);
    const auto until = std::chrono::steady_clock::now() + spin;
    while (std::chrono::steady_clock::now() < until) {
    }
    child.Kill();
    while (child.Next(&n)) returned.push_back(n);  // reports already on their way
    const int status = child.Reap();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << DescribeStatus(status);
    ASSERT_GE(static_cast<int>(returned.size()), kill_after);

    ExpectSoundFileAndOpen();
    const std::int32_t done = returned.back();
    for (std::int32_t step = 0; step <= done; ++step) {
      // Step k deletes the int of step k - 1; the step in progress may or may not have.
      const bool deleted_by_next = (step + 1) % 7 == 3;
      if (deleted_by_next && step + 1 <= done) {
        EXPECT_FALSE(PlayerPrefs::HasKey(Key("n", step))) << step;
      } else if (!deleted_by_next || PlayerPrefs::HasKey(Key("n", step))) {
        EXPECT_EQ(PlayerPrefs::GetInt(Key("n", step), -1), step) << step;
      }
      EXPECT_EQ(PlayerPrefs::GetString(Key("s", step), "?").size(),
                static_cast<std::size_t>(step % 50) * 40)
          << step;
    }
    // The step in progress at the kill may have got as far as its own "last", no further.
    const int last = PlayerPrefs::GetInt("last", -1);
    EXPECT_GE(last, done);
    EXPECT_LE(last, done + 1);
  }
}

// Batches of writes, each reported once its Batch has ended (its commit returned), killed at
// seeded moments: every reported batch is whole in the file, and the batch being written at the
// kill is either whole or absent, never in part.
TEST_F(PrefsDurabilityTest, AKillDuringBatchesKeepsEveryEndedBatchAndNoPartOfAnother) {
  constexpr std::int32_t kRounds = 100000;
  constexpr int kPerBatch = 30;
  for (unsigned seed : {11u, 12u, 13u, 14u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    PlayerPrefs::Close();
    std::error_code ec;
    prefs_test::fs::remove_all(dir_, ec);
    std::mt19937 rng(seed);
    const int kill_after = std::uniform_int_distribution<int>(1, 40)(rng);
    const auto spin = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(rng));

    Child child([&](Child& self) {
      if (!PlayerPrefs::Open(file())) _exit(kChildCouldNotOpen);
      for (std::int32_t round = 0; round < kRounds; ++round) {
        {
          PlayerPrefs::Batch batch;
          for (int i = 0; i < kPerBatch; ++i)
            PlayerPrefs::SetInt(Key("b", round) + "_" + std::to_string(i), round);
          PlayerPrefs::SetInt("round", round);
        }
        if (!PlayerPrefs::Status().saved()) _exit(6);
        self.Report(round);
      }
      _exit(kChildRanOut);
    });
    ASSERT_TRUE(child.started());
    std::vector<std::int32_t> returned;
    std::int32_t n = 0;
    while (static_cast<int>(returned.size()) < kill_after && child.Next(&n)) returned.push_back(n);
    const auto until = std::chrono::steady_clock::now() + spin;
    while (std::chrono::steady_clock::now() < until) {
    }
    child.Kill();
    while (child.Next(&n)) returned.push_back(n);
    const int status = child.Reap();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << DescribeStatus(status);
    ASSERT_GE(static_cast<int>(returned.size()), kill_after);

    ExpectSoundFileAndOpen();
    const std::int32_t done = returned.back();
    const int round = PlayerPrefs::GetInt("round", -1);
    EXPECT_GE(round, done);
    EXPECT_LE(round, done + 1);
    for (std::int32_t r = 0; r <= done + 1; ++r) {
      int present = 0;
      for (int i = 0; i < kPerBatch; ++i)
        present += PlayerPrefs::GetInt(Key("b", r) + "_" + std::to_string(i), -1) == r;
      EXPECT_EQ(present, r <= round ? kPerBatch : 0) << "round " << r;
    }
  }
}

}  // namespace
