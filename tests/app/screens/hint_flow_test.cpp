// Solutions and hints in the game world the player gets: a restart during a recording keeps only
// the last attempt; the back button ends a hint; a damaged stored solution is reported and the
// hint button says there is none; with no hints left the button offers a video.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>

#include "app/autoplay.h"
#include "app/game_session.h"
#include "app/hint_tracer.h"
#include "engine/core/engine.h"
#include "engine/input/input_module.h"
#include "engine/render/camera.h"
#include "game/game_manager.h"
#include "screens/hint_button.h"
#include "screens/ui_manager.h"

namespace {

namespace fs = std::filesystem;
using Kavro::GameManager;
using Kavro::LevelResult;

constexpr int kLevel = 5;
constexpr int kMaxFrames = 3600;

class HintFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("kavro-hint-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    kavro_app::GameOptions options;
    options.userdir = dir_;
    session_ = std::make_unique<kavro_app::GameSession>(options);
  }
  void TearDown() override {
    session_.reset();
    fs::remove_all(dir_);
  }
  engine::Engine& eng() { return session_->engine(); }
  GameManager& gm() { return *GameManager::instance; }
  LevelResult result() { return session_->level().outcome().result; }

  // Loads the level and taps play.
  void StartLevel() {
    eng().LoadSceneNow(kLevel);
    eng().RunFrames(2);
    kavro_app::TapPlayOverlay();
    eng().RunFrames(2);
    ASSERT_TRUE(GameManager::instance);
  }
  // Plays the level's reference dig until the level is decided.
  void PlayReferenceDig() {
    const auto script = kavro_app::ScriptFromSolution(
        kavro_app::LoadReferenceDig(eng().resources(), eng().activeScene().name), 1.0f / 60);
    kavro_app::ScriptPlayer player(script, session_->input(), nullptr);
    for (int f = 0; f < kMaxFrames && result() == LevelResult::running; ++f) {
      player.Feed(f);
      eng().Frame(1.0f / 60);
    }
  }
  void Drag(engine::Vec2 from, engine::Vec2 to) {
    auto screen = [](engine::Vec2 w) {
      return engine::Camera::main()->WorldToScreenPoint({w, 0}).xy();
    };
    session_->input().FingerDown(0, screen(from));
    eng().Frame(1.0f / 60);
    for (int k = 1; k <= 10; ++k) {
      session_->input().FingerMove(0, screen(from + (to - from) * (k / 10.0f)));
      eng().Frame(1.0f / 60);
    }
    session_->input().FingerUp(0, screen(to));
    eng().Frame(1.0f / 60);
  }

  fs::path dir_;
  std::unique_ptr<kavro_app::GameSession> session_;
};

TEST_F(HintFlow, RecordingAcrossARestartKeepsOnlyTheLastAttempt) {
  StartLevel();
  gm().BeginRecordSolution();
  Drag({10, 44}, {10, 40});
  gm().RestartLevel();
  Drag({30, 44}, {30, 40});
  gm().EndRecordSolution();
  const auto stored = gm().localDB->GetSolution(gm().SolutionLevelId());
  ASSERT_TRUE(stored);
  const Kavro::Solution s = Kavro::Solution::Parse(*stored, "db");
  ASSERT_EQ(s.Digs().size(), 1u);
  for (const auto& d : *s.Digs().front()) EXPECT_NEAR(d.ToVector2().x, 30, 0.02f);
}

TEST_F(HintFlow, BackButtonDuringAHintClearsTheDrawingAndResumesPhysics) {
  StartLevel();
  ASSERT_TRUE(gm().HintButtonTapped(true));
  for (int f = 0; f < 10 && !gm().solutionArrow->showing(); ++f) eng().Frame(1.0f / 60);
  ASSERT_TRUE(gm().solutionArrow->showing());
  ASSERT_TRUE(gm().physicsPaused);
  ASSERT_TRUE(gm().levelBodies().frozen());

  ASSERT_TRUE(Kavro::UIManager::instance);
  Kavro::UIManager::instance->BackButtonTapped();
  EXPECT_FALSE(gm().isPlayingSolution);
  EXPECT_FALSE(gm().solutionArrow->showing());
  EXPECT_TRUE(gm().solutionArrow->objects.empty());
  EXPECT_FALSE(gm().solutionArrow->startShown());
  EXPECT_FALSE(gm().physicsPaused);
  EXPECT_FALSE(gm().levelBodies().frozen());
}

TEST_F(HintFlow, DamagedStoredSolutionNamesLevelAndFieldAndTheButtonSaysThereIsNoHint) {
  StartLevel();
  const int id = gm().SolutionLevelId();
  ASSERT_TRUE(gm().localDB->UpdateSolution(
      id, R"({"sectionList":[{"dragList":[{"x":"left","y":2}]}]})", "2019-01-01 00:00:00", 0));
  std::string error;
  EXPECT_FALSE(gm().LoadLevelSolution(&error));
  EXPECT_NE(error.find("local database level " + std::to_string(id)), std::string::npos) << error;
  EXPECT_NE(error.find("sectionList[0].dragList[0].x"), std::string::npos) << error;

  auto* button = eng().Find(kavro_app::kHintButtonPath);
  ASSERT_NE(button, nullptr);
  auto* hint = button->GetComponent<Kavro::HintButton>();
  ASSERT_NE(hint, nullptr);
  const int stock = gm().playerData->solutions;
  hint->HintTapped();
  EXPECT_EQ(hint->noticeText(), Kavro::HintButton::kNoHint);
  EXPECT_FALSE(gm().isPlayingSolution);
  EXPECT_FALSE(gm().physicsPaused);
  EXPECT_EQ(gm().playerData->solutions, stock);
  eng().RunFrames(30);
  EXPECT_FALSE(gm().physicsPaused) << "the level plays on";
}

TEST_F(HintFlow, WithNoHintsLeftTheButtonOffersAVideoAndSaysNoneIsReady) {
  StartLevel();
  gm().playerData->SetSolutions(0);
  auto* hint = eng().Find(kavro_app::kHintButtonPath)->GetComponent<Kavro::HintButton>();
  hint->HintTapped();
  EXPECT_EQ(hint->noticeText(), Kavro::HintButton::kNoVideo);
  EXPECT_FALSE(gm().isPlayingSolution);
}

}  // namespace
