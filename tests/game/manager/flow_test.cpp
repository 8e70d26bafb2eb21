// Level flow: restarts rebuild the level once, level up and skip follow the database's next
// level, the interstitial-closed restart, the hint and the background pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/game/manager/manager_fixture.h"

namespace manager_test {
namespace {

using Kavro::GameManager;
using Kavro::GameState;

// Drives level 4 through restart, level up, skip, hint and background pause, and reads the outcome
// from the log, the spy database's notes and the flow's recorded changes. Cases begin with Play,
// which loads the grid scene, starts the level, puts a SpyDB in place of the manager's database
// and clears the notes last, so that a case sees just the calls it causes. The number given to
// Play is the spy's answer when the manager asks for the next level. A "setupLevel:" line in the
// log stands for one rebuild, so captures open after Play, whose own StartLevel would otherwise be
// counted.
class ManagerFlowTest : public ManagerTest {
 protected:
  // The grid level in play (no holes), with a database that answers `next` as the next level.
  GameManager& Play(int next = 0) {
    GameManager& gm = LoadGrid(/*withItems=*/false);
    gm.StartLevel(4);
    // Set directly, because StateDidChange(gameView) would start the level a second time and
    // resume physics.
    flow.current = GameState::gameView;
    auto spy = std::make_unique<SpyDB>("LocalDB006.db", "0", "");
    spy->nextLevel = next;
    // Taken before the move below empties spy. The manager owns the object, so db is valid only
    // until localDB is replaced or the scene is loaded again.
    db = spy.get();
    gm.localDB = std::move(spy);
    Step();
    cellsInPlay = Cells().size();
    // Drops what the scene's first frame noted, such as the shop resets and FinishUpdate; some
    // cases compare the complete list.
    Notes().clear();
    return gm;
  }
  // Runs frames until `seconds` of unscaled time have passed.
  void Wait(float seconds) { eng().RunFrames(static_cast<int>(seconds * 50 + 0.5f), 0.02f); }

  SpyDB* db = nullptr;
  size_t cellsInPlay = 0;
};

TEST_F(ManagerFlowTest, EveryRestartRebuildsTheCurrentLevelOnce) {
  const std::vector<std::pair<const char*, std::function<void(GameManager&)>>> restarts = {
      {"RestartLevel", [](GameManager& gm) { gm.RestartLevel(); }},
      {"RestartLevelWithTheme", [](GameManager& gm) { gm.RestartLevelWithTheme(3); }},
      {"RestartLevelNow", [](GameManager& gm) { gm.RestartLevelNow(); }},
      {"RestartButtonTapped", [](GameManager& gm) { gm.RestartButtonTapped(); }},
  };
  for (const auto& [name, restart] : restarts) {
    SCOPED_TRACE(name);
    GameManager& gm = Play();
    ASSERT_GT(cellsInPlay, 0u);
    engine::LogCapture log;
    restart(gm);
    Step();
    // The first count shows that level 4 was rebuilt once, the second that no other level was set
    // up besides it.
    EXPECT_EQ(log.Count("setupLevel:4"), 1);
    EXPECT_EQ(log.Count("setupLevel:"), 1);
    EXPECT_EQ(gm.playerData->level_id, 4);
    EXPECT_EQ(Cells().size(), cellsInPlay) << "the old soil must go, the new soil stay";
    EXPECT_EQ(flow.current, GameState::gameView);
  }
}

TEST_F(ManagerFlowTest, RestartWithThemeNamesTheThemeIndex) {
  GameManager& gm = Play();
  engine::LogCapture log;
  // The log must carry the index as passed in. The Grid scene's pack lists a single theme, so 7
  // also shows that the number is not clamped before it is logged.
  gm.RestartLevelWithTheme(7);
  EXPECT_TRUE(log.Contains("restart level with theme index:7"));
}

TEST_F(ManagerFlowTest, RestartButtonDuringPlaybackResumesPhysicsBeforeTheRebuild) {
  GameManager& gm = Play();
  gm.isPlayingSolution = true;
  gm.PausePhysics();
  engine::LogCapture log;
  gm.RestartButtonTapped();
  EXPECT_FALSE(gm.isPlayingSolution);
  EXPECT_FALSE(gm.physicsPaused);
  // One named copy, so that both searches and the subtractions below work on iterators of the same
  // vector.
  const auto lines = log.lines();
  const auto resumed = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("Resume Physics") != std::string::npos;
  });
  const auto rebuilt = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("setupLevel:") != std::string::npos;
  });
  // Both lines must exist before their positions are compared: a missing rebuild would sit at
  // lines.size() and pass the check below.
  ASSERT_NE(resumed, lines.end());
  ASSERT_NE(rebuilt, lines.end());
  EXPECT_LT(resumed - lines.begin(), rebuilt - lines.begin());
}

TEST_F(ManagerFlowTest, RestartButtonWhileRecordingEndsTheRecording) {
  GameManager& gm = Play();
  gm.isRecordingSolution = true;
  // The solution has no value until emplace creates it, and the section below can only be added
  // after that.
  gm.solution.emplace();
  gm.solution->sectionList.emplace_back();
  engine::LogCapture log;
  gm.RestartButtonTapped();
  EXPECT_FALSE(gm.isRecordingSolution);
  // Once for the end of the recording, once for the restart itself.
  EXPECT_EQ(log.Count("setupLevel:4"), 2);
}

TEST_F(ManagerFlowTest, LevelUpMovesToTheDatabasesNextLevel) {
  GameManager& gm = Play(/*next=*/9);
  engine::LogCapture log;
  gm.LevelUp(true);
  Step();
  EXPECT_EQ(gm.playerData->level_id, 9);
  EXPECT_TRUE(log.Contains("LevelUp.nextLevel:9"));
  EXPECT_EQ(log.Count("setupLevel:"), 1);
  EXPECT_EQ(Cells().size(), cellsInPlay);
  // Comparing the whole list also shows that LevelUp, unlike SkipLevel, unlocks nothing itself.
  EXPECT_EQ(Notes(), std::vector<std::string>{"FindNextLevelIDInStage 4"});
}

// The answer 0 means there is no next level: it is logged, but the level stays 4 and nothing is
// rebuilt.
TEST_F(ManagerFlowTest, LevelUpAtTheLastLevelOfAStageStays) {
  GameManager& gm = Play(/*next=*/0);
  engine::LogCapture log;
  gm.LevelUp(false);
  EXPECT_EQ(gm.playerData->level_id, 4);
  EXPECT_TRUE(log.Contains("LevelUp.nextLevel:0"));
  EXPECT_FALSE(log.Contains("setupLevel:"));
}

TEST_F(ManagerFlowTest, SkipUnlocksTheNextLevelAndGoesUp) {
  struct Case {
    int next;
    int levelAfter;
  };
  for (const Case c : {Case{12, 12}, Case{0, 4}}) {
    SCOPED_TRACE(c.next);
    GameManager& gm = Play(c.next);
    // Loading the scene already recorded loading and mainView; without this the emptiness check
    // below would pass whatever SkipLevel did.
    flow.changes.clear();
    gm.SkipLevel();
    EXPECT_EQ(gm.playerData->level_id, c.levelAfter);
    // Guards the two indexed reads. Only the first two notes are fixed, the lookup from level 4
    // and then the unlock; later ones may follow.
    ASSERT_GE(Notes().size(), 2u);
    EXPECT_EQ(Notes()[0], "FindNextLevelIDInStage 4");
    EXPECT_EQ(Notes()[1], "UnlockLevel " + std::to_string(c.next) + " upload");
    ASSERT_FALSE(flow.changes.empty());
    EXPECT_EQ(flow.changes.back(), GameState::gameView);
  }
}

// The tap sets the time that InterstitialClosed measures from. Wait(1.5) runs 75 frames of 0.02 s
// and gives no rebuild, Wait(5.0) runs 250 and gives one. The capture opens after the tap, so the
// tap's own rebuild is not counted.
TEST_F(ManagerFlowTest, InterstitialClosedRestartsOnlyAfterTwoSeconds) {
  struct Case {
    float after;
    int setups;
  };
  for (const Case c : {Case{1.5f, 0}, Case{5.0f, 1}}) {
    SCOPED_TRACE(c.after);
    GameManager& gm = Play();
    gm.RestartButtonTapped();
    Wait(c.after);
    engine::LogCapture log;
    gm.InterstitialClosed();
    EXPECT_EQ(log.Count("setupLevel:4"), c.setups);
  }
}

// Measured from the start of the level, six seconds would have passed and the level would restart.
// Measured from LevelUp it is one second, below the limit, so nothing is set up.
TEST_F(ManagerFlowTest, InterstitialClosedMeasuresFromTheLastLevelUp) {
  GameManager& gm = Play(/*next=*/6);
  Wait(5.0f);
  gm.LevelUp(true);
  Wait(1.0f);
  engine::LogCapture log;
  gm.InterstitialClosed();
  EXPECT_FALSE(log.Contains("setupLevel:"));
}

TEST_F(ManagerFlowTest, HintPlaysTheFirstSectionWithPhysicsPaused) {
  GameManager& gm = Play();
  gm.solution.emplace();
  Kavro::SolutionSection first;
  first.dragList = {{100, 200}, {150, 200}};
  first.playbackFrames.emplace_back();
  gm.solution->sectionList.push_back(first);
  // A second section with another drag list and no playback frames, so that the checks on dragList
  // and playbackFrames can only pass with the first section's data.
  gm.solution->sectionList.emplace_back().dragList = {{0, 0}};
  // Stale positions from an earlier playback; the hint must set both back to 0.
  gm.solutionSectionIndex = 3;
  gm.solutionDragIndex = 5;
  engine::LogCapture log;
  gm.HintButtonTapped(true);
  EXPECT_TRUE(log.Contains("Hint button tapped"));
  EXPECT_EQ(log.Count("setupLevel:4"), 1);
  EXPECT_TRUE(gm.isPlayingSolution);
  EXPECT_TRUE(gm.physicsPaused);
  EXPECT_EQ(gm.solutionSectionIndex, 0);
  EXPECT_EQ(gm.solutionPlaybackIndex, 0);
  EXPECT_EQ(gm.solutionDragIndex, 0);
  EXPECT_EQ(gm.dragList, first.dragList);
  EXPECT_EQ(gm.playbackFrames.size(), 1u);
}

TEST_F(ManagerFlowTest, HintWithoutASolutionDoesNotStart) {
  GameManager& gm = Play();
  // The first pass has no solution at all, the second a solution without sections. Both must leave
  // physics running and the level untouched.
  for (bool emptySolution : {false, true}) {
    if (emptySolution) gm.solution.emplace();
    engine::LogCapture log;
    gm.HintButtonTapped(false);
    EXPECT_FALSE(gm.isPlayingSolution);
    EXPECT_FALSE(gm.physicsPaused);
    EXPECT_FALSE(log.Contains("setupLevel:"));
  }
}

TEST_F(ManagerFlowTest, ApplicationPauseOnlyLogsTheReturn) {
  GameManager& gm = Play();
  engine::LogCapture log;
  eng().SetApplicationPaused(true);
  // Going to the background must log nothing; the single line belongs to the return.
  EXPECT_FALSE(log.Contains("OnApplicationPause:"));
  eng().SetApplicationPaused(false);
  EXPECT_EQ(log.Count("OnApplicationPause:"), 1);
  EXPECT_FALSE(gm.physicsPaused);
  EXPECT_EQ(Cells().size(), cellsInPlay);
}

}  // namespace
}  // namespace manager_test
