// Each level scene reports its own id: the player record, the level record and the level
// statistics (time spent, restarts) name the scene's build index from the first tap on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/autoplay.h"
#include "app/game_session.h"
#include "engine/core/engine.h"
#include "engine/input/input_module.h"
#include "engine/prefs/player_prefs.h"
#include "game/game_manager.h"

namespace {

namespace fs = std::filesystem;

// Keeps the level ids the statistics were written for.
class RecordingDB final : public Kavro::LocalDB {
 public:
  explicit RecordingDB(std::set<int>& ids) : LocalDB("", "0", ""), ids_(ids) {}
  void AddTimeSpent(int level_id, float) override { ids_.insert(level_id); }

 private:
  std::set<int>& ids_;
};

TEST(LevelId, EveryLevelReportsItsOwnId) {
  const fs::path dir = fs::temp_directory_path() / ("kavro-level-id-" + std::to_string(getpid()));
  fs::remove_all(dir);
  kavro_app::GameOptions options;
  options.userdir = dir;
  {
    kavro_app::GameSession session(options);
    engine::Engine& eng = session.engine();
    eng.SetScreenSize(540, 960);
    for (int level : {6, 12, 3}) {
      SCOPED_TRACE("level " + std::to_string(level));
      eng.LoadSceneNow(level);
      eng.RunFrames(2);
      Kavro::GameManager* gm = Kavro::GameManager::Current();
      ASSERT_NE(gm, nullptr);
      std::set<int> ids;
      gm->localDB = std::make_unique<RecordingDB>(ids);
      kavro_app::TapPlayOverlay();
      eng.RunFrames(3);
      ASSERT_TRUE(gm->playerData && gm->levelData);
      EXPECT_EQ(gm->playerData->level_id, level);
      EXPECT_EQ(gm->levelData->level_id, level);
      EXPECT_EQ(engine::PlayerPrefs::GetInt("level_id"), level);
      // A dig and its lift write the time spent, for this level.
      session.input().FingerDown(0, {270, 500});
      eng.RunFrames(1);
      session.input().FingerMove(0, {270, 440});
      eng.RunFrames(1);
      session.input().FingerUp(0, {270, 440});
      eng.RunFrames(1);
      EXPECT_EQ(ids, std::set<int>{level});
    }
  }
  fs::remove_all(dir);
}

}  // namespace
