// The whole game with the local ad network, as separate processes: the win panel's coins x4
// pays the video's coins only when a video was watched, a kill during the video loses no coin
// and grants nothing twice, a hint past the stock comes after its video, and the stored
// analytics of a won level come from every provider.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/prefs/player_prefs.h"
#include "tests/services/game_process.h"

namespace {

using services_test::GameRun;
using services_test::RunGame;
namespace fs = std::filesystem;

class AdProcessTest : public ::testing::Test {
 protected:
  AdProcessTest() {
    dir_ = fs::temp_directory_path() /
           ("kavro_ad_process_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  ~AdProcessTest() override { fs::remove_all(dir_); }

  std::vector<std::string> Args(const std::string& script, const std::string& ads) const {
    return {"--headless", "--level",
            "1",          "--autoplay",
            "--userdir",  dir_.string(),
            "--script",   std::string(KAVRO_TEST_FIXTURES) + "/services/" + script,
            "--ads",      ads};
  }
  static nlohmann::json Summary(const GameRun& run) {
    return nlohmann::json::parse(run.summary, nullptr, false);
  }
  // The stored coins and level, read by a run that does nothing.
  nlohmann::json Stored() const {
    return Summary(
        RunGame({"--headless", "--level", "0", "--frames", "1", "--userdir", dir_.string()}));
  }
  fs::path dir_;
};

TEST_F(AdProcessTest, CoinsTimesFourPayOnlyForAWatchedVideo) {
  const GameRun watched = RunGame(Args("coins_video.json", "fill=1,latency=0,fail=0,rewarded=2"));
  const nlohmann::json s = Summary(watched);
  ASSERT_TRUE(s.is_object()) << watched.log;
  EXPECT_EQ(s["coins"], 160) << "the level's 40 coins, four times";
  EXPECT_EQ(s["data"], 2);

  fs::remove_all(dir_);
  const GameRun none = RunGame(Args("coins_video_left_open.json", "fill=0"));
  const nlohmann::json n = Summary(none);
  ASSERT_TRUE(n.is_object()) << none.log;
  EXPECT_EQ(n["coins"], 0) << "no video, no coins";
  EXPECT_NE(none.log.find("No video is ready"), std::string::npos) << none.log;
}

TEST_F(AdProcessTest, AKillDuringTheVideoLosesNoCoinAndGrantsNothingTwice) {
  // Killed while the video runs: nothing was earned, nothing is lost.
  const GameRun during =
      RunGame(Args("coins_video_left_open.json", "fill=1,latency=0,fail=0,rewarded=30"),
              "[AdView] rewarded video on screen");
  ASSERT_TRUE(during.killed) << during.log;
  EXPECT_EQ(Stored()["coins"], 0);
  EXPECT_EQ(Stored()["data"], 2) << "the win was stored before the video";

  // Killed the moment the reward is granted, with the ad still on screen: the coins are stored.
  fs::remove_all(dir_);
  const GameRun after =
      RunGame(Args("coins_video_left_open.json", "fill=1,latency=0,fail=0,rewarded=1"),
              "scene 'Level02' loaded");
  ASSERT_TRUE(after.killed) << after.log;
  EXPECT_EQ(Stored()["coins"], 160);
  // A relaunch grants nothing again.
  EXPECT_EQ(Stored()["coins"], 160);
}

TEST_F(AdProcessTest, AHintBeyondTheStockComesAfterItsVideo) {
  fs::create_directories(dir_);
  engine::PlayerPrefs::Open(dir_ / engine::PlayerPrefs::kFileName);
  engine::PlayerPrefs::SetInt("solutions", 0);
  engine::PlayerPrefs::Close();
  const GameRun run =
      RunGame({"--headless", "--level", "1", "--hint", "--seconds", "30", "--userdir",
               dir_.string(), "--ads", "fill=1,latency=0,fail=0,rewarded=1"});
  const nlohmann::json s = Summary(run);
  ASSERT_TRUE(s.is_object()) << run.log;
  EXPECT_EQ(s["result"], "won") << run.log;
  const size_t reward = run.log.find("[IronSourceUtil] reward");
  const size_t hint = run.log.find("Hint button tapped");
  ASSERT_NE(reward, std::string::npos) << run.log;
  ASSERT_NE(hint, std::string::npos) << run.log;
  EXPECT_LT(reward, hint) << "the hint starts once its video has paid for it";
}

TEST_F(AdProcessTest, AWonLevelIsStoredByEveryProvider) {
  const GameRun run = RunGame(Args("coins_video.json", "fill=1,latency=0,fail=0,rewarded=1"));
  ASSERT_FALSE(run.summary.empty()) << run.log;
  const GameRun dump = RunGame({"--analytics-dump", "--userdir", dir_.string()});
  std::istringstream lines(dump.log);
  std::string line;
  std::map<std::string, std::set<std::string>> names;
  while (std::getline(lines, line)) {
    const auto j = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(j.is_object()) << line;
    for (const char* key : {"provider", "name", "params", "time"})
      ASSERT_TRUE(j.contains(key)) << key << " missing: " << line;
    names[j["provider"]].insert(j["name"].get<std::string>());
  }
  EXPECT_TRUE(names["firebase"].count("level_up"));
  EXPECT_TRUE(names["firebase"].count("game_level_next") ||
              names["firebase"].count("game_Re_Ads_watch"));
  EXPECT_TRUE(names["firebase"].count("ad_rewardedvideo_rewarded"));
  EXPECT_TRUE(names["facebook"].count("fb_mobile_level_achieved"));
  EXPECT_TRUE(names["appsflyer"].count("af_level_achieved"));
}

}  // namespace
