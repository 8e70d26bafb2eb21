// The editor view in a scene: its published instance, Show activating its content, and the
// safe-zone bars following the main camera's pixel size.
#include <gtest/gtest.h>

#include "app/type_factory.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "game/prefabs/editor_view_script.h"
#include "tests/support/engine_fixture.h"

namespace Kavro {
namespace {

// Runs the editor view inside a real engine on the "Editor" scene and reads its effect on the
// scene's objects. The fixture registers the types before loading, steps once, and only then takes
// the published instance, so each test begins with its own freshly loaded view. Tests then set a
// screen size, call Show or UpdateGUI, and look at the active flags of the two bars. The ratio
// rule is also checked alone, without an engine, through the static NeedsSafeZones.
class EditorViewScriptTest : public testing_support::EngineTest {
 protected:
  EditorViewScriptTest() : EngineTest("game/prefabs") {
    kavro_app::RegisterAllTypes(eng().types());
    eng().LoadSceneNow("Editor");
    Step();
    view_ = EditorViewScript::instance.get();
  }

  // Both helpers dereference the view and its bar, so call them only while those objects exist.
  bool TopShown() const { return view_->safeZoneTop->activeSelf(); }
  bool BottomShown() const { return view_->safeZoneBottom->activeSelf(); }

  EditorViewScript* view_ = nullptr;
};

TEST_F(EditorViewScriptTest, WakesAsTheInstanceWithItsSceneObjects) {
  ASSERT_NE(view_, nullptr);
  EXPECT_EQ(view_->gameObject().name(), "EditorView");
  ASSERT_TRUE(view_->safeZoneTop && view_->safeZoneBottom && view_->bannerAd && view_->container);
  EXPECT_EQ(view_->bannerAd->name(), "Banner");
  // From here view_ points at a destroyed object, so only the static instance is read.
  eng().DestroyImmediate(&view_->gameObject());
  EXPECT_EQ(EditorViewScript::instance.get(), nullptr);
}

TEST_F(EditorViewScriptTest, ShowActivatesTheContentAndLaysOutTheBars) {
  struct Case {
    int width, height;
    bool bars;
  };
  // Bars appear when width divided by height is below one half: 999 / 2000 = 0.4995 shows them,
  // 1000 / 2000 does not. The rows run on one view, so each must also undo the bar state left by
  // the row before.
  const Case cases[] = {
      {1080, 2340, true},                        // ratio 0.46
      {1080, 1920, false},                       // 9 : 16
      {1000, 2000, false},                       // exactly 0.5 is not below it
      {999, 2000, true},   {1920, 1080, false},  // landscape
      {1125, 2436, true},
  };
  ASSERT_NE(view_, nullptr);
  EXPECT_FALSE(view_->container->activeSelf());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    eng().SetScreenSize(c.width, c.height);
    view_->Show();
    EXPECT_TRUE(view_->container->activeInHierarchy());
    EXPECT_EQ(TopShown(), c.bars);
    EXPECT_EQ(BottomShown(), c.bars);
  }
}

TEST_F(EditorViewScriptTest, UpdateGuiIgnoresTheAdFlagAndMissingBars) {
  ASSERT_NE(view_, nullptr);
  eng().SetScreenSize(1080, 2340);
  view_->UpdateGUI(true);
  EXPECT_TRUE(TopShown());
  eng().SetScreenSize(1080, 1920);
  view_->UpdateGUI(true);
  EXPECT_FALSE(TopShown());
  EXPECT_TRUE(view_->bannerAd->activeSelf()) << "the banner is not the view's to switch";

  // Without a camera the screen size stands in; without bars there is nothing to switch.
  eng().DestroyImmediate(eng().Find("Main Camera"));
  ASSERT_EQ(engine::Camera::main(), nullptr);
  // The bars were hidden by the 1080 x 1920 layout above, so seeing them again proves the new size
  // was used.
  eng().SetScreenSize(1080, 2340);
  view_->UpdateGUI(false);
  EXPECT_TRUE(TopShown());
  eng().DestroyImmediate(view_->safeZoneTop.get());
  // Show must tolerate the top bar being gone. Only BottomShown() is read afterwards, since
  // TopShown() would dereference the destroyed bar.
  view_->Show();
  EXPECT_TRUE(BottomShown());
}

TEST(EditorViewScriptRatioTest, ExtremeSizesDoNotOverflow) {
  EXPECT_TRUE(EditorViewScript::NeedsSafeZones(1, 3));
  // Doubling this width gives 4,000,000,000, beyond a 32-bit int, where a wrapped negative value
  // would wrongly ask for bars.
  EXPECT_FALSE(EditorViewScript::NeedsSafeZones(2'000'000'000, 2'100'000'000));
  EXPECT_TRUE(EditorViewScript::NeedsSafeZones(1'000'000'000, 2'100'000'000));
  // Zero is not below half of zero, so an empty screen gets no bars.
  EXPECT_FALSE(EditorViewScript::NeedsSafeZones(0, 0));
}

}  // namespace
}  // namespace Kavro
