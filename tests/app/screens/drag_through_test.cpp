// A press that begins on an open panel or a button belongs to the interface for its whole drag:
// dragging on the level grid, pause, shop or settings panel never digs the soil under it, by
// finger or by mouse, even once the finger has moved well away from where it came down.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/autoplay.h"
#include "app/game_session.h"
#include "engine/core/engine.h"
#include "engine/input/input_module.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/soil/poly.h"

namespace {

namespace fs = std::filesystem;

class DragThrough : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("kavro-drag-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    kavro_app::GameOptions options;
    options.userdir = dir_;
    session_ = std::make_unique<kavro_app::GameSession>(options);
    eng().SetScreenSize(540, 960);
    eng().LoadSceneNow(6);
    eng().RunFrames(2);
    kavro_app::TapPlayOverlay();
    eng().RunFrames(3);
  }
  void TearDown() override {
    session_.reset();
    fs::remove_all(dir_);
  }
  engine::Engine& eng() { return session_->engine(); }
  engine::InputModule& input() { return session_->input(); }

  void Click(const std::string& path) {
    engine::GameObject* o = eng().Find("NEWCANVAS/Hud/PlayHud/" + path);
    ASSERT_NE(o, nullptr) << path;
    o->GetComponent<engine::Button>()->Click();
    eng().RunFrames(2);
  }
  // What soil is left, in path units squared.
  double Soil() {
    double sum = 0;
    for (auto* cell : eng().FindObjectsOfType<Kavro::Poly>())
      if (cell->gameObject().activeInHierarchy()) sum += cell->area;
    return sum;
  }
  // Long drags down the screen over the soil, one step a frame: the finger's left of the middle,
  // the mouse's right of it, so each digs soil of its own.
  void FingerDrag() {
    engine::Vec2 at{200, 620};
    input().FingerDown(0, at);
    eng().RunFrames(1);
    for (int k = 0; k < 12; ++k) {
      at.y -= 30;
      input().FingerMove(0, at);
      eng().RunFrames(1);
    }
    input().FingerUp(0, at);
    eng().RunFrames(2);
  }
  void MouseDrag() {
    engine::Vec2 at{340, 620};
    input().PointerMove(at);
    eng().RunFrames(1);
    input().PointerButton(0, true);
    eng().RunFrames(1);
    for (int k = 0; k < 12; ++k) {
      at.y -= 30;
      input().PointerMove(at);
      eng().RunFrames(1);
    }
    input().PointerButton(0, false);
    eng().RunFrames(2);
  }

  fs::path dir_;
  std::unique_ptr<kavro_app::GameSession> session_;
};

// The same drags dig with nothing open, so the cases below can only pass by the interface.
TEST_F(DragThrough, WithNoPanelOpenTheDragDigs) {
  const double before = Soil();
  ASSERT_GT(before, 0);
  FingerDrag();
  const double afterFinger = Soil();
  EXPECT_LT(afterFinger, before);
  MouseDrag();
  EXPECT_LT(Soil(), afterFinger);
}

TEST_F(DragThrough, NoDragOnAnOpenPanelDigs) {
  struct Case {
    const char* panel;
    const char* opener;  // the top bar's button that opens it
    const char* closer;
  } cases[] = {
      {"level grid", "TopBar/LevelsButton", "LevelGrid/LevelUI/Panel/Close"},
      {"pause", "TopBar/PauseButton", "Pause/Resume"},
      {"shop", "TopBar/ShopButton", "Shop/ShopTabs/Close"},
      {"settings", "TopBar/SettingsButton", "Settings/Container/Close"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    Click(c.opener);
    const double before = Soil();
    FingerDrag();
    EXPECT_EQ(Soil(), before) << "a finger dragged on the " << c.panel;
    MouseDrag();
    EXPECT_EQ(Soil(), before) << "the mouse dragged on the " << c.panel;
    Click(c.closer);
  }
}

// A drag that starts on a top-bar button and slides down onto the soil stays the button's.
TEST_F(DragThrough, ADragThatBeginsOnAButtonNeverDigs) {
  engine::GameObject* shop = eng().Find("NEWCANVAS/Hud/PlayHud/TopBar/ShopButton");
  ASSERT_NE(shop, nullptr);
  const engine::Rect r = shop->GetComponent<engine::RectTransform>()->screenRect();
  const double before = Soil();
  engine::Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
  input().FingerDown(0, at);
  eng().RunFrames(1);
  for (int k = 0; k < 20; ++k) {
    at.y -= 30;
    input().FingerMove(0, at);
    eng().RunFrames(1);
  }
  input().FingerUp(0, at);
  eng().RunFrames(2);
  EXPECT_EQ(Soil(), before);
}

}  // namespace
