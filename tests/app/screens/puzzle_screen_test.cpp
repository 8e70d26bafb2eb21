// The puzzle screen in the game's own Puzzle scene: the skip button slides in only while a level
// is in play, and goes back up when the level ends; each basket wears its own ball's colour.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/game_session.h"
#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect_transform.h"
#include "game/records/game_globals.h"
#include "modes/basket/basket_script.h"
#include "modes/basket/puzzle_hud.h"

namespace puzzle_screen_test {
namespace {

namespace fs = std::filesystem;
using Kavro::PuzzleHud;

class PuzzleScreenTest : public ::testing::Test {
 protected:
  PuzzleScreenTest() {
    dir_ = fs::temp_directory_path() /
           ("kavro-puzzle-screen-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    options_.userdir = dir_;
    options_.threadedServices = false;
    options_.puzzle = 1;
  }
  ~PuzzleScreenTest() override { fs::remove_all(dir_); }

  fs::path dir_;
  kavro_app::GameOptions options_;
};

float SkipY(const PuzzleHud& hud) {
  return hud.skipButton->GetComponent<engine::RectTransform>()->anchoredPosition.y;
}

TEST_F(PuzzleScreenTest, TheSkipButtonComesWhilePlayLastsAndLeavesWhenTheLevelEnds) {
  kavro_app::GameSession session(options_);
  ASSERT_TRUE(session.LoadFirstLevel(options_.puzzle));
  engine::Engine& eng = session.engine();
  eng.SetScreenSize(540, 960);
  eng.RunFrames(5);
  ASSERT_EQ(eng.activeScene().name, "Puzzle");
  PuzzleHud* hud = eng.FindObjectOfType<PuzzleHud>();
  ASSERT_TRUE(hud && hud->skipButton);
  const int frames = static_cast<int>((Kavro::GameGlobals::popSkip + 2) * 60);

  // Won before its time: the skip never comes.
  eng.RunFrames(60);
  hud->ShowLevelComplete();
  eng.RunFrames(frames);
  EXPECT_FALSE(hud->skipShowing());
  EXPECT_FLOAT_EQ(SkipY(*hud), PuzzleHud::kSkipHidden);

  // Played again, the level offers the skip once its time has come...
  hud->ReplayTapped();
  eng.RunFrames(frames);
  EXPECT_TRUE(hud->skipShowing());
  EXPECT_FLOAT_EQ(SkipY(*hud), PuzzleHud::kSkipShown);

  // ...and takes it back when it is won.
  hud->ShowLevelComplete();
  eng.RunFrames(frames);
  EXPECT_FALSE(hud->skipShowing());
  EXPECT_FLOAT_EQ(SkipY(*hud), PuzzleHud::kSkipHidden);
}

TEST_F(PuzzleScreenTest, EachBasketWearsItsBallsColour) {
  options_.puzzle = 24;  // a green and a yellow ball, each with its own basket
  kavro_app::GameSession session(options_);
  ASSERT_TRUE(session.LoadFirstLevel(options_.puzzle));
  engine::Engine& eng = session.engine();
  eng.RunFrames(60);
  const auto baskets = eng.FindObjectsOfType<Kavro::BasketScript>();
  ASSERT_EQ(baskets.size(), 2u);
  std::vector<std::string> worn;
  for (const Kavro::BasketScript* basket : baskets) {
    const auto colour = static_cast<size_t>(basket->ballItem.ballColor);
    ASSERT_LT(colour, basket->materials.size());
    ASSERT_FALSE(basket->colourParts.empty());
    for (const std::string& part : basket->colourParts) {
      const engine::Transform* t = basket->transform().Find(part);
      ASSERT_NE(t, nullptr) << part;
      const auto* r = t->gameObject().GetComponent<engine::Renderer>();
      ASSERT_TRUE(r && r->sharedMaterial()) << part;
      EXPECT_EQ(r->sharedMaterial()->name(), basket->materials[colour]) << part;
    }
    worn.push_back(basket->materials[colour]);
  }
  EXPECT_NE(worn[0], worn[1]) << "two balls of different colours, two basket colours";
}

}  // namespace
}  // namespace puzzle_screen_test
