// Scenes and templates as data: references, template copies, and the errors of bad files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/template_mount.h"
#include "tests/support/engine_fixture.h"

using testing_support::Recorder;

namespace {

class SceneDataTest : public testing_support::EngineTest {};

TEST_F(SceneDataTest, ReferencesResolveToObjectsAndBehavioursAnywhereInTheScene) {
  eng().LoadSceneNow("first");
  auto* a = eng().Find("A")->GetComponent<Recorder>();
  auto* b = eng().Find("B")->GetComponent<Recorder>();
  // A reference can end at a behaviour, as here, or at an object, as in the next check; both are
  // stored in the scene as data and resolved by the load.
  EXPECT_EQ(a->peer.get(), b);
  EXPECT_EQ(b->target.get(), eng().Find("A/Child"));
  auto* b_obj = eng().Find("B");
  EXPECT_EQ(b_obj->tag(), "Player");
  EXPECT_EQ(b_obj->layer(), 8);
  // The project's layer name and the number stored on B must agree, since code asks by name and
  // objects hold the number.
  EXPECT_EQ(engine::Layers::NameToLayer("soil"), 8);
  EXPECT_EQ(eng().FindWithTag("Player"), b_obj);
  EXPECT_EQ(eng().Find("B/Inner")->transform().localPosition().y, 2.0f);
  EXPECT_EQ(eng().FindObjectsOfType<Recorder>().size(), 5u);
  // Passing true brings in one more Recorder, which the default search leaves out.
  EXPECT_EQ(eng().FindObjectsOfType<Recorder>(true).size(), 6u);
}

// Two instances of one template are compared, so a reference that still pointed into the template
// or into the other copy would show up.
TEST_F(SceneDataTest, TemplateInstancesAreDeepCopiesWithInternalReferencesRemapped) {
  eng().LoadSceneNow("second");
  auto* b1 = eng().Find("Ball1");
  auto* b2 = eng().Find("Ball2");
  ASSERT_TRUE(b1 && b2);
  EXPECT_EQ(b1->tag(), "BALL");
  EXPECT_EQ(b1->transform().position().x, 5.0f);
  auto* r1 = b1->GetComponent<Recorder>();
  auto* r2 = b2->GetComponent<Recorder>();
  EXPECT_EQ(r1->label, "ball");
  EXPECT_EQ(r2->label, "override") << "scene fields override the template's";
  // Inside the template the target is its own Shadow. After copying, each ball must point at the
  // Shadow below itself, not at a shared one.
  EXPECT_EQ(r1->target.get(), eng().Find("Ball1/Shadow"));
  EXPECT_EQ(r2->target.get(), eng().Find("Ball2/Shadow"));
  EXPECT_EQ(r1->peer.get(), eng().Find("Ball1/Shadow")->GetComponent<Recorder>());
  EXPECT_EQ(eng().resources().templateFileLoads(), 1) << "the template file is read once";

  // Instantiating a live object copies it, and references leaving the copy keep their target.
  auto* outside = eng().Find("S2");
  r1->peer = nullptr;
  // S2 lies outside Ball1's tree, so the copy has no counterpart to remap to and must keep
  // pointing at S2 itself.
  r1->target = outside;
  auto* copy = eng().Instantiate(*b1);
  auto* rc = copy->GetComponent<Recorder>();
  EXPECT_NE(copy, b1);
  EXPECT_EQ(rc->target.get(), outside);
  EXPECT_EQ(copy->transform().childCount(), 1);
  // Mutating the copy leaves the original alone.
  rc->label = "changed";
  EXPECT_EQ(r1->label, "ball");

  // From the template resource itself.
  const engine::GameObject* proto = eng().resources().LoadTemplate("Ball");
  ASSERT_NE(proto, nullptr);
  // The template's object is a prototype that is not part of the running scene; only what is
  // instantiated from it is live.
  EXPECT_FALSE(proto->live());
  auto* fresh = eng().Instantiate(*proto, engine::Vec3{1, 2, 0}, engine::Quat{});
  EXPECT_TRUE(fresh->live());
  // The path is looked up from the new instance's own transform, so this holds only if the
  // reference was remapped to this copy's Shadow.
  EXPECT_EQ(fresh->GetComponent<Recorder>()->target.get(),
            &fresh->transform().Find("Shadow")->gameObject());
  EXPECT_EQ(fresh->transform().position().y, 2.0f);
}

// One scene that must fail to load, with the texts its error has to contain: typically the file,
// then the object's path, the field and the offending or expected value.
struct BadFile {
  const char* scene;
  std::vector<const char*> fragments;  // each must appear in the one error
};

// SceneDataTest already brings in the gtest Test base, so only the parameter interface is added.
// TestWithParam would add a second Test base and make the class ambiguous.
class BadSceneTest : public SceneDataTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadSceneTest, FailsWithOneClearErrorAndTheCurrentSceneStays) {
  eng().LoadSceneNow("first");
  const BadFile& bad = GetParam();
  std::string message;
  try {
    eng().LoadSceneNow(bad.scene);
  } catch (const engine::LoadError& e) {
    message = e.what();
  }
  ASSERT_FALSE(message.empty()) << bad.scene << " loaded without an error";
  for (const char* f : bad.fragments) EXPECT_NE(message.find(f), std::string::npos) << message;
  // The failed load must leave the running scene as it was: still named "first", with its objects
  // in place.
  EXPECT_EQ(eng().activeScene().name, "first");
  EXPECT_NE(eng().Find("A"), nullptr);
  // The frame-loop form logs the same error instead of throwing.
  engine::LogCapture log;
  eng().LoadScene(bad.scene);
  // LoadScene only requests the load; the frame loop carries it out, so the error appears in the
  // log after a frame has run.
  eng().RunFrames(1);
  EXPECT_TRUE(log.Contains(bad.scene)) << bad.scene;
  EXPECT_EQ(eng().activeScene().name, "first");
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadSceneTest,
    ::testing::Values(BadFile{"broken_json", {"broken_json.json"}},
                      BadFile{"unknown_type", {"unknown_type.json", "Root/Kid", "NoSuchBehaviour"}},
                      BadFile{"wrong_field", {"wrong_field.json", "Root/Kid", "label", "string"}},
                      BadFile{"bad_ref", {"bad_ref.json", "Root/Kid", "target", "Root/Nobody"}},
                      BadFile{"bad_template", {"bad_template.json", "Root", "Missing"}},
                      BadFile{"wrong_version", {"wrong_version.json", "version"}},
                      BadFile{"../project", {"project"}}));

TEST_F(SceneDataTest, ResourceNamesCannotLeaveTheAssetFolder) {
  auto& res = eng().resources();
  // The third name goes down one folder and up two, so it ends above the start although it does
  // not begin with "..". Backslashes are refused too, even without any "..".
  for (const char* bad : {"../x.json", "/etc/passwd", "a/../../b", "a\\b"})
    EXPECT_FALSE(res.PathFor(bad).has_value()) << bad;
  EXPECT_TRUE(res.PathFor("scenes/first.json").has_value());
}

TEST_F(SceneDataTest, AMountPlacesItsTemplateUnderItselfAndSkipsAMissingOne) {
  auto* slot = eng().CreateObject("Slot");
  auto* mount = slot->AddComponent<engine::TemplateMount>();
  ASSERT_EQ(mount->mounted(), nullptr);  // woke with no template named: nothing to do

  auto* shop = eng().CreateObject("Shop");
  // A component added to an active object wakes at once, as the first mount did with no name set.
  // Deactivating the object first gives time to fill in templateName; activating it then wakes the
  // mount, which places the template.
  shop->SetActive(false);
  auto* shop_mount = shop->AddComponent<engine::TemplateMount>();
  shop_mount->templateName = "Ball";
  shop->SetActive(true);
  ASSERT_NE(shop_mount->mounted(), nullptr);
  EXPECT_EQ(eng().Find("Shop/Ball"), shop_mount->mounted());
  EXPECT_NE(eng().Find("Shop/Ball/Shadow"), nullptr);
  // The mounted copy's own behaviours must wake as well, not just exist in the tree.
  EXPECT_NE(testing_support::IndexOf("shadow.Awake"), -1);

  engine::LogCapture log;
  auto* broken = eng().CreateObject("Broken");
  broken->SetActive(false);
  broken->AddComponent<engine::TemplateMount>()->templateName = "NoSuchTemplate";
  broken->SetActive(true);
  // A template that cannot be loaded leaves the mount without children and a log entry with its
  // name; activation itself goes on.
  EXPECT_TRUE(broken->children().empty());
  EXPECT_TRUE(log.Contains("NoSuchTemplate"));
}

// Preloading reads a template and every template its mounts name (inactive parts, a missing one
// and a template that names itself included) once each; the instance made afterwards reads no
// file.
TEST_F(SceneDataTest, PreloadingAMountTreeReadsEachTemplateOnceAndInstancesReadNone) {
  auto& res = eng().resources();
  const int before = res.templateFileLoads();
  engine::TemplateMount::PreloadTree(res, "MountOuter");
  // Counted as a difference, because the fixture may have read templates before. The missing
  // template and the one that names itself add nothing to the count.
  EXPECT_EQ(res.templateFileLoads() - before, 3);  // MountOuter, MountInner and Ball

  const int preloaded = res.templateFileLoads();
  const engine::GameObject* outer = res.LoadTemplate("MountOuter");
  ASSERT_NE(outer, nullptr);
  auto* copy = eng().Instantiate(*outer);
  // Activating Inner wakes its mount, which places MountInner, whose Slot in turn mounts Ball. The
  // path below therefore exists only if the whole chain was built.
  copy->transform().Find("Inner")->gameObject().SetActive(true);
  EXPECT_NE(eng().Find("Outer/Inner/InnerRoot/Slot/Ball/Shadow"), nullptr);
  // The whole chain was instantiated from templates already in memory, so the count stands still.
  EXPECT_EQ(res.templateFileLoads(), preloaded);
}

// A preload one mount deep leaves the templates mounted further down to the instance, which reads
// each of them once.
TEST_F(SceneDataTest, APreloadOneMountDeepLeavesDeeperTemplatesToTheInstance) {
  auto& res = eng().resources();
  const int before = res.templateFileLoads();
  // The last argument limits how many mounts deep the preload follows: 1 covers MountOuter and
  // what it mounts directly.
  engine::TemplateMount::PreloadTree(res, "MountOuter", 1);
  EXPECT_EQ(res.templateFileLoads() - before, 2);  // MountOuter and MountInner, not Ball

  auto* copy = eng().Instantiate(*res.LoadTemplate("MountOuter"));
  copy->transform().Find("Inner")->gameObject().SetActive(true);
  EXPECT_NE(eng().Find("Outer/Inner/InnerRoot/Slot/Ball/Shadow"), nullptr);
  // Two files came from the preload and the third is Ball, read when activating Inner reaches its
  // mount.
  EXPECT_EQ(res.templateFileLoads() - before, 3);
}

}  // namespace
