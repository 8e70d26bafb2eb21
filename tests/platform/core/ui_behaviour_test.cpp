// Screens: shown at start, show and hide with their hooks, hiding under an inactive parent, and
// localisation only while active.
#include <gtest/gtest.h>

#include "tests/platform/platform_fixture.h"

using namespace platform_test;

namespace {

// The tests watch a screen through TestScreen, whose hooks record their calls, and compare those
// records with the active flags of the object. Screen() adds the component and runs one Step, so
// the start has already shown the screen and put a first true into shows. Whether a screen is
// visible depends on its own flag and on its parents, and the tests with a Panel pull the two
// apart.
class UIBehaviourTest : public PlatformTest {
 protected:
  TestScreen* Screen(engine::GameObject* parent = nullptr) {
    auto* o = eng().CreateObject("Screen", parent ? &parent->transform() : nullptr);
    auto* s = o->AddComponent<TestScreen>();
    Step();
    return s;
  }
};

TEST_F(UIBehaviourTest, StartsShownThroughItsOwnStartHooks) {
  auto* o = eng().CreateObject("Screen");
  auto* s = o->AddComponent<TestScreen>();
  EXPECT_FALSE(s->IsVisible());
  Step();
  EXPECT_EQ(s->starts, 1);
  EXPECT_EQ(s->shows, (std::vector<bool>{true}));
  EXPECT_TRUE(s->IsVisible());
  EXPECT_EQ(s->initializeCount(), 1) << "the screen's start replaces the base start";
}

TEST_F(UIBehaviourTest, HideAndShowSwitchTheObjectAndReportChangesOnce) {
  TestScreen* s = Screen();
  // Drops the true recorded by the start, so the checks below see only the changes made here.
  s->shows.clear();
  EXPECT_TRUE(s->hide());
  EXPECT_FALSE(s->gameObject().activeSelf());
  EXPECT_FALSE(s->IsVisible());
  EXPECT_TRUE(s->hide());
  EXPECT_EQ(s->shows, (std::vector<bool>{false})) << "hiding twice reports once";
  EXPECT_TRUE(s->show());
  EXPECT_TRUE(s->gameObject().activeInHierarchy());
  EXPECT_TRUE(s->show());
  EXPECT_EQ(s->shows, (std::vector<bool>{false, true}));
  Step();
  EXPECT_EQ(s->starts, 1) << "showing again does not restart";
}

TEST_F(UIBehaviourTest, HidingUnderAnInactiveParentKeepsTheScreensOwnFlag) {
  auto* panel = eng().CreateObject("Panel");
  TestScreen* s = Screen(panel);
  panel->SetActive(false);
  s->hide();
  EXPECT_FALSE(s->IsVisible());
  EXPECT_TRUE(s->gameObject().activeSelf()) << "only the parent hides it";
  panel->SetActive(true);
  EXPECT_TRUE(s->gameObject().activeInHierarchy());
  // The true comes from the start and the false from hide; switching the panel back on adds no
  // report of its own.
  EXPECT_EQ(s->shows, (std::vector<bool>{true, false}));
}

TEST_F(UIBehaviourTest, LocalisationRunsOnlyWhileActiveInTheHierarchy) {
  auto* panel = eng().CreateObject("Panel");
  TestScreen* s = Screen(panel);
  EXPECT_TRUE(s->updateLocalization());
  EXPECT_EQ(s->localisations, 1);
  panel->SetActive(false);
  EXPECT_FALSE(s->updateLocalization());
  panel->SetActive(true);
  // The panel is active again, so the refusal below can only come from the screen's own flag.
  s->hide();
  EXPECT_FALSE(s->updateLocalization()) << "hidden itself";
  EXPECT_EQ(s->localisations, 1);
}

}  // namespace
