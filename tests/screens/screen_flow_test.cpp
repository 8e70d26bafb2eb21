// The screen state machine and the play HUD driving the game manager of a real level file.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/type_factory.h"
#include "engine/audio/audio_types.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_types.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_types.h"
#include "game/database/app_paths.h"
#include "game/game_manager.h"
#include "game/level/level_context.h"
#include "game/session/session_state.h"
#include "game/soil/poly.h"
#include "modes/sand_ball/truck.h"
#include "screens/play_hud.h"
#include "screens/ui_manager.h"

namespace {

namespace fs = std::filesystem;
using Kavro::GameManager;
using Kavro::GameState;
using Kavro::UIManager;

// Loads the real Level01 scene and drives the screen states through the HUD, the UI manager and
// direct state changes. Entering gameView is what starts a level, and the tests tell a start from
// a non-start by whether references to the earlier soil cells still resolve after a frame. The
// playStarted flag in the session decides whether a freshly loaded scene waits on mainView or goes
// straight into play. The level context and screen flow must be installed before a scene loads,
// and the fixture does this in its constructor.
class ScreenFlowTest : public ::testing::Test {
 protected:
  ScreenFlowTest() {
    engine::EngineConfig config;
    config.assets = fs::path(KAVRO_TEST_FIXTURES) / ".." / ".." / "assets";
    eng_ = std::make_unique<engine::Engine>(config);
    auto& t = eng_->types();
    kavro_app::RegisterAllTypes(t);
    level_.Install();
    Kavro::UIManager::InstallScreenFlow();
    Kavro::SessionState::Current().screen = GameState::loading;
    Kavro::SessionState::Current().playStarted = false;
    engine::PlayerPrefs::Close();
    // The process id keeps test processes running side by side out of each other's saved data.
    userdir_ = fs::temp_directory_path() / ("kavro_screens_" + std::to_string(::getpid()));
    Kavro::AppPaths::SetPersistentDataPath(userdir_);
  }
  ~ScreenFlowTest() override {
    // The scene is torn down while the screen flow and data path are still set. The folder is
    // deleted last, after the preferences stored there are closed.
    eng_.reset();
    Kavro::ScreenFlow::Set(nullptr);
    Kavro::AppPaths::SetPersistentDataPath({});
    engine::PlayerPrefs::Close();
    fs::remove_all(userdir_);
  }
  // Counts through the scene tree instead of levelObjects, so cells left over from a replaced grid
  // would push the total above 100. A level scene must be loaded, since the soil object is used
  // without a null check.
  size_t Cells() const {
    std::vector<Kavro::Poly*> out;
    eng_->Find("GameLevel/Soil")->GetComponentsInChildren<Kavro::Poly>(out);
    return out.size();
  }
  Kavro::LevelContext level_;
  std::unique_ptr<engine::Engine> eng_;
  fs::path userdir_;
};

TEST_F(ScreenFlowTest, TapToPlayStartsTheLevelOnce) {
  eng_->LoadSceneNow("Level01");
  EXPECT_EQ(Kavro::SessionState::Current().screen, GameState::loading);
  eng_->RunFrames(1);
  EXPECT_EQ(Kavro::SessionState::Current().screen, GameState::mainView);
  GameManager* gm = GameManager::Current();
  ASSERT_NE(gm, nullptr);
  ASSERT_TRUE(gm->canvas);
  // The soil is on screen under "tap to play" from the next frame (this one's picture is held
  // back); the tap replaces it with the level's own.
  EXPECT_TRUE(eng_->pictureHeld());
  eng_->RunFrames(1);
  EXPECT_FALSE(eng_->pictureHeld());
  EXPECT_EQ(Cells(), 100u);
  // A copy, because starting the level replaces the contents of levelObjects. The copied
  // references turn false once their objects are gone.
  const std::vector<engine::Ref<engine::GameObject>> shown = *gm->levelObjects;

  auto* hud = static_cast<Kavro::PlayHud*>(gm->canvas.get());
  // The tap takes effect within the call: screen, flag, overlay and truck counting are all checked
  // before another frame runs.
  hud->FadeTapped();
  EXPECT_EQ(Kavro::SessionState::Current().screen, GameState::gameView);
  EXPECT_TRUE(Kavro::SessionState::Current().playStarted);
  EXPECT_FALSE(hud->fade_UI->activeSelf());
  EXPECT_TRUE(Kavro::Truck::InScene()->rules()->counting());
  EXPECT_EQ(Cells(), 100u);  // level 1 is a 10 x 10 grid
  // The replaced cells are checked only after a frame, which gives their destruction time to
  // finish.
  eng_->RunFrames(1);
  for (auto& c : shown) EXPECT_FALSE(c);

  // gameView again does not start the level a second time.
  std::vector<engine::Ref<engine::GameObject>> cells = *gm->levelObjects;
  UIManager::StateDidChange(GameState::gameView);
  eng_->RunFrames(1);
  for (auto& c : cells) EXPECT_TRUE(c);

  // Leaving and coming back does.
  UIManager::StateDidChange(GameState::levelCompletedView);
  UIManager::StateDidChange(GameState::gameView);
  eng_->RunFrames(1);
  // These references date from the first start, so they must be empty now, while the count of 100
  // shows that a new grid took their place.
  for (auto& c : cells) EXPECT_FALSE(c);
  EXPECT_EQ(Cells(), 100u);  // level 1 is a 10 x 10 grid
}

TEST_F(ScreenFlowTest, LaterLevelScenesStartPlayByThemselves) {
  // Set before the load, as it would be after an earlier level was played, so no tap is needed to
  // reach gameView.
  Kavro::SessionState::Current().playStarted = true;
  eng_->LoadSceneNow("Level01");
  eng_->RunFrames(2);
  EXPECT_EQ(Kavro::SessionState::Current().screen, GameState::gameView);
  EXPECT_EQ(Cells(), 100u);  // level 1 is a 10 x 10 grid
}

TEST_F(ScreenFlowTest, LevelCompletedOpensTheCompleteScreenAndBackGoesHome) {
  eng_->LoadSceneNow("Level01");
  eng_->RunFrames(1);
  ASSERT_TRUE(UIManager::instance);
  UIManager::instance->LevelCompleted(1, false);
  EXPECT_EQ(Kavro::SessionState::Current().screen, GameState::levelCompletedView);
  UIManager::instance->BackButtonTapped();
  EXPECT_EQ(Kavro::SessionState::Current().screen, GameState::mainView);
}

}  // namespace
