// Screen pieces around the level flow: the back button, the level grid's unlocked levels, the
// self-fading message box and the admin panel's finger marker.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/prefs/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/database/resume_progress.h"
#include "game/session/session_state.h"
#include "screens/admin_settings_view.h"
#include "screens/message_box.h"
#include "screens/select_level.h"
#include "screens/ui_manager.h"
#include "tests/support/engine_fixture.h"

namespace {

using Kavro::GameState;
using Kavro::UIManager;

// Exercises screen components one at a time on objects built by hand in a test engine, without
// loading a level scene. Each test sets the stored preferences or session state, adds the
// component, and then reads back the screen, colours and active flags it produced. Preferences and
// session state are reached through statics and so outlive a test, which is why the fixture resets
// them on both sides of it. MessageBoxTest adds a builder for the box and a helper that turns
// seconds into fixed frames.
class FlowScreensTest : public testing_support::EngineTest {
 protected:
  FlowScreensTest() {
    engine::PlayerPrefs::Close();
    Kavro::SessionState::Current().screen = GameState::loading;
    Kavro::SessionState::Current().levelSelection.reset();
  }
  ~FlowScreensTest() override {
    // The engine goes first, so anything its components write to the session or preferences while
    // being destroyed is still cleared by the resets that follow.
    engine_.reset();
    Kavro::SessionState::Current().levelSelection.reset();
    engine::PlayerPrefs::Close();
    Kavro::SessionState::Current().screen = GameState::loading;
  }
};

TEST_F(FlowScreensTest, BackFromAnyScreenLandsOnTheMainView) {
  auto* ui = eng().CreateObject("UIManager")->AddComponent<UIManager>();
  Step();
  for (GameState from : {GameState::stageView, GameState::shopView, GameState::settingsView,
                         GameState::levelCompletedView, GameState::nextLevel, GameState::stageError,
                         GameState::mainView}) {
    SCOPED_TRACE(Kavro::GameStateName(from));
    // The screen is written straight into the session state, so only the tap itself can bring it
    // to mainView. The last case starts on mainView and must stay there.
    Kavro::SessionState::Current().screen = from;
    ui->BackButtonTapped();
    EXPECT_EQ(Kavro::SessionState::Current().screen, GameState::mainView);
  }
}

// One cell for each shipped level of the build list, told apart: locked up to the furthest level
// reached, finished once won, open otherwise.
TEST_F(FlowScreensTest, TheLevelGridHasACellForEachShippedLevelAndShowsItsState) {
  using State = Kavro::SelectLevel::CellState;
  // "Start" takes build index 0, so "Level1" to "Level11" sit at indices 1 to 11 and a level's
  // number equals its build index.
  std::vector<std::string> scenes{"Start"};
  for (int k = 1; k <= 11; ++k) scenes.push_back("Level" + std::to_string(k));
  eng().SetBuildList(scenes);
  struct Case {
    int data, furthest, open;
    std::vector<int> won;
  };
  // The expected open count is the larger of data and furthest, held within 1 to 11: 3 and 7 give
  // 7, 9 and 4 give 9, nothing stored gives 1, and 12 and 12 give 11.
  for (const Case& c : {Case{0, 0, 1, {}}, Case{3, 7, 7, {1, 2, 5}}, Case{9, 4, 9, {9}},
                        Case{2, 0, 2, {1}}, Case{12, 12, 11, {11}}}) {
    SCOPED_TRACE(testing::Message() << "data " << c.data << " furthest " << c.furthest);
    engine::PlayerPrefs::DeleteAll();
    Kavro::SessionState::Current().levelSelection.reset();
    // A zero leaves the key absent instead of storing 0, so the first case runs with no saved
    // progress at all.
    if (c.data) engine::PlayerPrefs::SetInt(Kavro::ResumeProgress::kKey, c.data);
    if (c.furthest) engine::PlayerPrefs::SetInt(Kavro::ResumeProgress::kFurthestKey, c.furthest);
    for (int level : c.won) Kavro::ResumeProgress::MarkFinished(level);
    // Has to follow the saved keys and come before the grid is activated, because the selection is
    // worked out from those keys.
    Kavro::ResumeProgress::FillSelection();

    auto* prefab = eng().CreateObject("LevelButton");
    prefab->AddComponent<engine::Button>();
    prefab->AddComponent<engine::Image>();
    eng().CreateObject("Lock", &prefab->transform())->SetActive(false);
    eng().CreateObject("Check", &prefab->transform())->SetActive(false);
    prefab->SetActive(false);
    auto* gridObj = eng().CreateObject("Grid");
    // The grid stays inactive until buttonPrefeb is assigned; activating it then builds the cells
    // at once, as the count is checked without running a frame.
    gridObj->SetActive(false);
    auto* grid = gridObj->AddComponent<Kavro::SelectLevel>();
    grid->buttonPrefeb = prefab;
    gridObj->SetActive(true);
    ASSERT_EQ(grid->levelButtton.size(), 11u);
    for (int i = 0; i < 11; ++i) {
      const int level = i + 1;
      SCOPED_TRACE(testing::Message() << "level " << level);
      const bool won = std::find(c.won.begin(), c.won.end(), level) != c.won.end();
      // Locked is tested before finished. With 7 open and levels 1, 2 and 5 won, level 5 is
      // finished, level 6 open and level 8 locked.
      const State state = level > c.open ? State::locked : won ? State::finished : State::open;
      engine::GameObject& cell = grid->levelButtton[i]->gameObject();
      EXPECT_EQ(grid->levelButtton[i]->interactable, level <= c.open);
      EXPECT_EQ(cell.transform().Find("Lock")->gameObject().activeSelf(), state == State::locked);
      EXPECT_EQ(cell.transform().Find("Check")->gameObject().activeSelf(),
                state == State::finished);
      const engine::Color want = state == State::locked ? grid->lockedColor
                                 : state == State::open ? grid->openColor
                                                        : grid->finishedColor;
      EXPECT_EQ(cell.GetComponent<engine::Image>()->color, want);
    }
    // isSelect is indexed by level number, while levelButtton starts at 0 for level 1. The entry
    // after the open one is checked only when such a level ships.
    EXPECT_TRUE(Kavro::SessionState::Current().levelSelection->isSelect[c.open]);
    if (c.open < 11) {
      EXPECT_FALSE(Kavro::SessionState::Current().levelSelection->isSelect[c.open + 1]);
    }
    // Removed at once, so the next case does not meet this one's grid or prefab.
    eng().DestroyImmediate(gridObj);
    eng().DestroyImmediate(prefab);
  }
}

class MessageBoxTest : public FlowScreensTest {
 protected:
  // The children are created before the box is added, so they are there when it looks for them.
  // The step lets the box run its first frame, after which it is expected to be hidden.
  pqutil::MessageBox& Make(bool withParts = true) {
    auto* obj = eng().CreateObject("MessageBox");
    if (withParts) {
      auto* text = eng().CreateObject("Text", &obj->transform())->AddComponent<engine::Text>();
      // The two alphas differ from 1 and from each other, so a test can tell that Show raises the
      // text to 1.0 but gives the background back its own 0.8.
      text->color = {0.2f, 0.4f, 0.6f, 0.5f};
      auto* bkg = eng().CreateObject("Bkg", &obj->transform())->AddComponent<engine::Image>();
      bkg->color = {0, 0, 0, 0.8f};
    }
    auto* box = obj->AddComponent<pqutil::MessageBox>();
    Step();
    return *box;
  }
  // Frames of 0.02 s.
  void Run(float seconds) { eng().RunFrames(static_cast<int>(seconds * 50 + 0.5f), 0.02f); }
};

TEST_F(MessageBoxTest, ShowsAtFullOpacityThenFadesOutAndHides) {
  auto& box = Make();
  EXPECT_FALSE(box.gameObject().activeSelf());
  EXPECT_FALSE(box._showing);

  // The 5.0 does not lengthen the fade: the checks below expect it half done after 1 second and
  // over by 2.1.
  box.Show("Saved", 5.0f);
  EXPECT_TRUE(box.gameObject().activeSelf());
  EXPECT_TRUE(box._showing);
  EXPECT_EQ(box._text->text, "Saved");
  EXPECT_FLOAT_EQ(box._text->color.a, 1.0f);
  EXPECT_FLOAT_EQ(box._text->color.r, 0.2f);
  EXPECT_FLOAT_EQ(box._background->color.a, 0.8f);

  Run(1.0f);
  EXPECT_NEAR(box._text->color.a, 0.25f, 0.02f);  // half the time left of the found alpha 0.5
  // Half of the background's 0.8. One 0.02 s frame is a hundredth of the 2 second fade, or 0.008
  // here, so the tolerance allows about two frames of drift.
  EXPECT_NEAR(box._background->color.a, 0.4f, 0.02f);
  Run(1.1f);
  EXPECT_FALSE(box._showing);
  EXPECT_FALSE(box.gameObject().activeSelf());
}

TEST_F(MessageBoxTest, ASecondShowRestartsTheWholeFade) {
  auto& box = Make();
  box.Show("one");
  Run(1.5f);
  box.Show("two");
  EXPECT_FLOAT_EQ(box._background->color.a, 0.8f);
  // By now 3.0 seconds have passed since "one" but only 1.5 since "two", so the box is visible
  // only if the second Show restarted the timer. The later 0.6 brings "two" to 2.1 seconds and
  // hides it.
  Run(1.5f);
  EXPECT_TRUE(box.gameObject().activeSelf());
  EXPECT_EQ(box._text->text, "two");
  Run(0.6f);
  EXPECT_FALSE(box.gameObject().activeSelf());
}

TEST_F(MessageBoxTest, WithoutTextOrBackgroundShowsNothing) {
  auto& box = Make(/*withParts=*/false);
  box.Show("lost");
  EXPECT_FALSE(box.gameObject().activeSelf());
  EXPECT_FALSE(box._showing);
}

TEST_F(FlowScreensTest, TheAdminPanelPublishesItsFingerMarker) {
  EXPECT_EQ(Kavro::AdminSettingsView::CurrentTutHand(), Kavro::TutHand::off);
  auto* obj = eng().CreateObject("Admin");
  auto* admin = obj->AddComponent<Kavro::AdminSettingsView>();
  admin->tutHand = Kavro::TutHand::shovel;
  // The panel registers itself as soon as it is added, with no frame run. Destroying it must bring
  // the published marker back to off, not leave the last value.
  EXPECT_EQ(Kavro::AdminSettingsView::instance.get(), admin);
  EXPECT_EQ(Kavro::AdminSettingsView::CurrentTutHand(), Kavro::TutHand::shovel);
  eng().DestroyImmediate(obj);
  EXPECT_EQ(Kavro::AdminSettingsView::CurrentTutHand(), Kavro::TutHand::off);
}

}  // namespace
