// The first-run dig prompt in the game world the player gets: shown from the tap that starts
// play until the first press on the soil, hidden whenever play is held up, and never again for
// that player once they have dug, in this level or any later one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/autoplay.h"
#include "app/game_session.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/game_manager.h"
#include "modes/sand_ball/dig_coach.h"

namespace {

namespace fs = std::filesystem;

class DigCoachFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("kavro-coach-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    Open();
  }
  void TearDown() override {
    session_.reset();
    fs::remove_all(dir_);
  }
  // A launch of the game on this player's folder.
  void Open() {
    session_.reset();
    kavro_app::GameOptions options;
    options.userdir = dir_;
    session_ = std::make_unique<kavro_app::GameSession>(options);
    eng().SetScreenSize(1080, 1920);
  }
  engine::Engine& eng() { return session_->engine(); }
  void Load(int level) {
    eng().LoadSceneNow(level);
    eng().RunFrames(2);
  }
  void TapPlay() {
    kavro_app::TapPlayOverlay();
    eng().RunFrames(2);
  }
  bool Showing() {
    auto* coach = eng().FindObjectOfType<Kavro::DigCoach>();
    return coach && coach->showing();
  }
  void Click(const std::string& path) {
    engine::GameObject* o = eng().Find("NEWCANVAS/Hud/PlayHud/" + path);
    ASSERT_NE(o, nullptr) << path;
    o->GetComponent<engine::Button>()->Click();
    eng().RunFrames(2);
  }
  // A press in the middle of the soil, held for a few frames and let go.
  void PressOnTheSoil() {
    const engine::Vec2 middle{540, 1000};
    session_->input().FingerDown(0, middle);
    eng().RunFrames(1);
    session_->input().FingerMove(0, middle + engine::Vec2{0, -60});
    eng().RunFrames(1);
    session_->input().FingerUp(0, middle + engine::Vec2{0, -60});
    eng().RunFrames(1);
  }

  fs::path dir_;
  std::unique_ptr<kavro_app::GameSession> session_;
};

TEST_F(DigCoachFlow, ShowsFromPlayUntilTheFirstDigAndNotWhilePlayIsHeldUp) {
  Load(1);
  EXPECT_FALSE(Showing()) << "not under \"tap to play\"";
  TapPlay();
  EXPECT_TRUE(Showing());
  Click("TopBar/PauseButton");
  EXPECT_FALSE(Showing()) << "not over the pause panel";
  Click("Pause/Resume");
  EXPECT_TRUE(Showing());
  PressOnTheSoil();
  EXPECT_FALSE(Showing());
  EXPECT_EQ(engine::PlayerPrefs::GetInt(Kavro::DigCoach::kSeenKey), 1);
  eng().RunFrames(30);
  EXPECT_FALSE(Showing()) << "gone for good once the player has dug";
}

TEST_F(DigCoachFlow, APlayerWhoHasDugNeverSeesItAgainAfterARelaunch) {
  Load(1);
  TapPlay();
  PressOnTheSoil();
  Open();
  Load(2);
  TapPlay();
  eng().RunFrames(30);
  EXPECT_FALSE(Showing());
}

// The prompt lies over the soil; a finger on it digs the soil under it.
TEST_F(DigCoachFlow, APressOnThePromptItselfIsADig) {
  Load(1);
  TapPlay();
  ASSERT_TRUE(Showing());
  for (const char* part : {"Label", "Finger"}) {
    SCOPED_TRACE(part);
    const engine::Rect r = eng()
                               .Find(std::string("NEWCANVAS/Hud/PlayHud/DigCoach/Panel/") + part)
                               ->GetComponent<engine::RectTransform>()
                               ->screenRect();
    session_->input().PointerMove({r.x + r.width / 2, r.y + r.height / 2});
    eng().RunFrames(1);
    EXPECT_FALSE(engine::Input::IsPointerOverUI()) << "the prompt catches the finger";
  }
}

TEST_F(DigCoachFlow, APressOnTheHudIsNotADig) {
  Load(1);
  TapPlay();
  // The finger on the pause button: it pauses, and the prompt is still to come.
  const engine::Rect r = eng()
                             .Find("NEWCANVAS/Hud/PlayHud/TopBar/PauseButton")
                             ->GetComponent<engine::RectTransform>()
                             ->screenRect();
  const engine::Vec2 button{r.x + r.width / 2, r.y + r.height / 2};
  session_->input().FingerDown(0, button);
  eng().RunFrames(1);
  session_->input().FingerUp(0, button);
  eng().RunFrames(2);
  EXPECT_FALSE(Showing()) << "paused by the button";
  Click("Pause/Resume");
  EXPECT_TRUE(Showing());
  EXPECT_EQ(engine::PlayerPrefs::GetInt(Kavro::DigCoach::kSeenKey), 0);
}

}  // namespace
