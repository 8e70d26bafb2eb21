// The game session starts the same world the player gets: every layer's types, physics, input.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/game_session.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics2d.h"
#include "engine/prefs/player_prefs.h"

namespace {

TEST(GameSession, RunsTheFirstLevelWithItsProgressInTheGivenFolder) {
  const auto dir =
      std::filesystem::temp_directory_path() /
      ("kavro-session-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::remove_all(dir);
  {
    kavro_app::GameOptions options;
    options.userdir = dir;
    kavro_app::GameSession session(options);
    EXPECT_EQ(engine::PlayerPrefs::OpenPath(), dir / engine::PlayerPrefs::kFileName);
    EXPECT_EQ(session.engine().persistentDataPath(), dir);
    session.engine().LoadSceneNow(1);
    session.engine().RunFrames(30);
    EXPECT_EQ(session.engine().activeScene().build_index, 1);
  }
  // Closing the session closes the store: nothing of it stays open for the next one.
  EXPECT_TRUE(engine::PlayerPrefs::OpenPath().empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
