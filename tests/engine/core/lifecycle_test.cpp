// The frame order written down in engine/core/lifecycle.h, checked through a journal of calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "tests/support/engine_fixture.h"

using testing_support::IndexOf;
using testing_support::Journal;
using testing_support::JournalOf;
using testing_support::Recorder;

namespace {

class LifecycleTest : public testing_support::EngineTest {};

TEST_F(LifecycleTest, EveryBehaviourWakesBeforeAnyStartsAndStartsBeforeItsFirstFrame) {
  eng().LoadSceneNow("first");
  // Nothing starts inside the load itself.
  EXPECT_TRUE(JournalOf("Start").empty());
  const int last_awake = IndexOf("B/Inner.Awake");
  Step();
  const auto awakes = JournalOf("Awake");
  // The inactive object sleeps; the disabled behaviour wakes but neither enables nor starts.
  EXPECT_EQ(awakes.size(), 5u);
  EXPECT_NE(IndexOf("Disabled.Awake"), -1);
  EXPECT_EQ(IndexOf("Disabled.OnEnable"), -1);
  EXPECT_EQ(IndexOf("Disabled.Start"), -1);
  EXPECT_EQ(IndexOf("Off.Awake"), -1);
  for (auto& a : awakes) EXPECT_LT(IndexOf(a), IndexOf("A.Start")) << a;
  EXPECT_LT(last_awake, IndexOf("A.Start"));
  for (const char* who : {"A", "B", "B/Inner", "A/Child"}) {
    const std::string w = who;
    EXPECT_LT(IndexOf(w + ".Awake"), IndexOf(w + ".OnEnable")) << w;
    EXPECT_LT(IndexOf(w + ".OnEnable"), IndexOf(w + ".Start")) << w;
    EXPECT_LT(IndexOf(w + ".Start"), IndexOf(w + ".Update")) << w;
  }
}

TEST_F(LifecycleTest, FrameRunsFixedStepsThenUpdateThenLateUpdate) {
  auto* o = eng().CreateObject("solo");
  o->AddComponent<Recorder>("solo");
  // 0.05 s holds two fixed steps of 0.02 s; the remainder carries into the next frame.
  eng().Frame(0.05f);
  std::vector<std::string> frame1(Journal().begin(), Journal().end());
  EXPECT_EQ(frame1, (std::vector<std::string>{"solo.Awake", "solo.OnEnable", "solo.Start",
                                              "solo.FixedUpdate", "solo.FixedUpdate", "solo.Update",
                                              "solo.LateUpdate"}));
  Journal().clear();
  eng().Frame(0.01f);  // 0.01 + 0.01 left over = one more step
  EXPECT_EQ(JournalOf("FixedUpdate").size(), 1u);
}

// Writes the module hooks into the journal: it stands for the input module (BeforeFrame), the
// physics step (FixedStep) with its contact delivery (AfterFixedStep), and rendering.
class ModuleProbe : public engine::EngineModule {
 public:
  explicit ModuleProbe(engine::Engine& engine) : engine_(engine) { engine_.AddModule(this); }
  ~ModuleProbe() override { engine_.RemoveModule(this); }
  std::function<void()> after_first_step;
  void BeforeFrame() override { Journal().push_back("input"); }
  void FixedStep(float) override { Journal().push_back("physics step"); }
  void AfterFixedStep() override {
    Journal().push_back("contacts");
    if (after_first_step) std::exchange(after_first_step, nullptr)();
  }
  void Render() override { Journal().push_back("render"); }

 private:
  engine::Engine& engine_;
};

engine::Routine NextFrameRoutine() {
  co_await engine::NextFrame{};
  Journal().push_back("routine");
}

engine::Routine EndOfFrameRoutine() {
  co_await engine::EndOfFrame{};
  Journal().push_back("end-of-frame routine");
}

// Every stage of one frame in the order engine/core/lifecycle.h gives; swapping any two of them
// changes the journal.
TEST_F(LifecycleTest, OneFrameRunsEveryStageInTheDocumentedOrder) {
  ModuleProbe probe(eng());
  auto* solo = eng().CreateObject("solo")->AddComponent<Recorder>("solo");
  auto* victim = eng().CreateObject("victim")->AddComponent<Recorder>("victim");
  victim->log_updates = false;
  eng().Frame(1.0f / 60);  // no fixed step yet: 0.0167 s waits in the accumulator

  // Made between frames: starts at the frame's first start pass.
  eng().CreateObject("fresh")->AddComponent<Recorder>("fresh")->log_updates = false;
  // Made by a contact handler: starts in the start pass right after that fixed step.
  probe.after_first_step = [this] {
    eng().CreateObject("newcomer")->AddComponent<Recorder>("newcomer")->log_updates = false;
  };
  solo->Invoke("call", 0, [] { Journal().push_back("invoke"); });
  solo->StartCoroutine(NextFrameRoutine());
  solo->StartCoroutine(EndOfFrameRoutine());
  solo->on_update = [this, victim](Recorder&) {
    eng().Destroy(&victim->gameObject());
    EXPECT_TRUE(eng().LoadScene("second"));
  };
  Journal().clear();
  eng().Frame(0.04f);  // with the 0.0167 s left over: two fixed steps

  const std::vector<std::string> frame(Journal().begin(), Journal().end());
  // (The fresh object's Awake and OnEnable ran in AddComponent, before the frame.)
  const std::vector<std::string> stages = {
      "input",
      "fresh.Start",
      "solo.FixedUpdate",
      "physics step",
      "contacts",
      "newcomer.Awake",
      "newcomer.OnEnable",
      "newcomer.Start",
      "solo.FixedUpdate",
      "physics step",
      "contacts",
      "solo.Update",
      "invoke",
      "routine",
      "solo.LateUpdate",
      "render",
      "end-of-frame routine",
      "victim.OnDisable",
      "victim.OnDestroy",
  };
  ASSERT_GE(frame.size(), stages.size());
  EXPECT_EQ(std::vector<std::string>(frame.begin(), frame.begin() + stages.size()), stages);
  // Last, the scene load: the old scene goes, the new one is built and woken, nothing starts.
  const std::vector<std::string> load(frame.begin() + stages.size(), frame.end());
  ASSERT_FALSE(load.empty());
  EXPECT_EQ(load.front(), "solo.OnDisable");
  EXPECT_NE(std::find(load.begin(), load.end(), "S2.Awake"), load.end());
  for (const auto& line : load) EXPECT_EQ(line.find(".Start"), std::string::npos) << line;
  EXPECT_EQ(eng().activeScene().name, "second");
}

TEST_F(LifecycleTest, AddedBehaviourStartsAtTheNextStartPassNotInsideTheCreatingCall) {
  auto* host = eng().CreateObject("host");
  auto* r = host->AddComponent<Recorder>("host");
  Recorder* spawned = nullptr;
  r->on_update = [&](Recorder&) {
    if (spawned) return;
    auto* o = eng().CreateObject("spawned");
    spawned = o->AddComponent<Recorder>("spawned");
    // Awake and OnEnable ran inside AddComponent; Start must not have.
    EXPECT_NE(IndexOf("spawned.Awake"), -1);
    EXPECT_EQ(IndexOf("spawned.Start"), -1);
  };
  Step();
  EXPECT_EQ(IndexOf("spawned.Start"), -1);
  Step();
  EXPECT_NE(IndexOf("spawned.Start"), -1);
  EXPECT_LT(IndexOf("spawned.Start"), IndexOf("spawned.Update"));
}

TEST_F(LifecycleTest, DeactivationDisablesAndReactivationEnablesWithoutWakingAgain) {
  eng().LoadSceneNow("first");
  Step();
  auto* b = eng().Find("B");
  ASSERT_NE(b, nullptr);
  Journal().clear();
  b->SetActive(false);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"B.OnDisable", "B/Inner.OnDisable"}));
  EXPECT_FALSE(eng().Find("B/Inner")) << "inactive objects are not found";
  Journal().clear();
  Step();
  EXPECT_TRUE(JournalOf("Update").size() == 2u) << "only A and A/Child update";
  Journal().clear();
  b->SetActive(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"B.OnEnable", "B/Inner.OnEnable"}));

  // The inactive root wakes on its first activation, and starts at the next pass.
  Journal().clear();
  engine::GameObject* off = nullptr;
  for (auto& rt : eng().roots())
    if (rt->name() == "Off") off = rt.get();
  ASSERT_NE(off, nullptr);
  off->SetActive(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Off.Awake", "Off.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndSafeFromCallbacks) {
  eng().LoadSceneNow("first");
  Step();
  auto* a = eng().Find("A");
  auto* a_rec = a->GetComponent<Recorder>();
  engine::Ref<engine::GameObject> ref(a);
  bool seen_in_late = false;
  a_rec->on_update = [&](Recorder& self) {
    eng().Destroy(&self.gameObject());
    eng().Destroy(&self.gameObject());  // twice is harmless
    // Still there for the rest of the frame.
    seen_in_late = eng().Find("A") != nullptr;
  };
  Journal().clear();
  Step();
  EXPECT_TRUE(seen_in_late);
  EXPECT_FALSE(ref) << "the reference reads null once the frame ended";
  EXPECT_EQ(eng().Find("A"), nullptr);
  EXPECT_EQ(eng().Find("A/Child"), nullptr);
  EXPECT_LT(IndexOf("A.LateUpdate"), IndexOf("A.OnDestroy"));
  EXPECT_EQ(JournalOf("OnDestroy").size(), 2u);  // A and its child, once each
  EXPECT_LT(IndexOf("A.OnDisable"), IndexOf("A.OnDestroy"));
}

TEST_F(LifecycleTest, DestroyImmediateAndDelayedDestroy) {
  eng().LoadSceneNow("first");
  Step();
  auto* b = eng().Find("B");
  engine::Ref<engine::GameObject> inner(eng().Find("B/Inner"));
  eng().DestroyImmediate(inner.get());
  EXPECT_FALSE(inner);
  EXPECT_NE(IndexOf("B/Inner.OnDestroy"), -1);
  EXPECT_EQ(b->transform().childCount(), 0);

  engine::Ref<engine::GameObject> bref(b);
  eng().Destroy(b, 0.5f);
  eng().RunSeconds(0.4f);
  EXPECT_TRUE(bref);
  eng().RunSeconds(0.2f);
  EXPECT_FALSE(bref);
}

TEST_F(LifecycleTest, DestroyingABehaviourLeavesItsObject) {
  auto* o = eng().CreateObject("o");
  auto* r = o->AddComponent<Recorder>("r");
  Step();
  engine::Ref<Recorder> rref(r);
  eng().Destroy(r);
  EXPECT_TRUE(rref);
  Step();
  EXPECT_FALSE(rref);
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
  EXPECT_NE(eng().Find("o"), nullptr);
}

TEST_F(LifecycleTest, SceneLoadTakesEffectAtTheEndOfTheFrameAndKeepsSurvivors) {
  eng().LoadSceneNow("first");
  Step();
  auto* keeper = eng().CreateObject("Keeper");
  keeper->AddComponent<Recorder>("Keeper");
  eng().DontDestroyOnLoad(keeper);
  EXPECT_EQ(eng().activeScene().build_index, 0);

  auto* a_rec = eng().Find("A")->GetComponent<Recorder>();
  bool still_there = false;
  a_rec->on_update = [&](Recorder&) {
    EXPECT_TRUE(eng().LoadScene(1));
    still_there = eng().Find("B") != nullptr;
  };
  Journal().clear();
  Step();
  EXPECT_TRUE(still_there);
  EXPECT_EQ(eng().activeScene().name, "second");
  EXPECT_EQ(eng().activeScene().build_index, 1);
  EXPECT_EQ(eng().Find("A"), nullptr);
  EXPECT_NE(eng().Find("Keeper"), nullptr);
  EXPECT_NE(eng().Find("S2"), nullptr);
  EXPECT_EQ(IndexOf("Keeper.OnDestroy"), -1);
  EXPECT_LT(IndexOf("A.LateUpdate"), IndexOf("A.OnDestroy"));
  EXPECT_LT(IndexOf("A.OnDestroy"), IndexOf("S2.Awake"));
  EXPECT_EQ(IndexOf("S2.Start"), -1) << "the new scene starts in the next frame";
  Step();
  EXPECT_NE(IndexOf("S2.Start"), -1);
}

TEST_F(LifecycleTest, UnknownSceneIsRefusedAndTheCurrentSceneStays) {
  eng().LoadSceneNow("first");
  engine::LogCapture log;
  EXPECT_FALSE(eng().LoadScene(99));
  EXPECT_FALSE(eng().LoadScene("nowhere"));
  Step();
  EXPECT_EQ(eng().activeScene().name, "first");
  EXPECT_TRUE(log.Contains("nowhere"));
}

}  // namespace

namespace {

// Moves its target under a holder it creates, while the scene wakes (as a singleton that adopts
// the instance placed in the scene does).
class Adopter : public engine::Component {
  KAVRO_COMPONENT(Adopter)
 public:
  engine::Ref<engine::GameObject> target;
  void Fields(engine::FieldIO& io) override { io("target", target); }
  void Awake() override {
    auto* holder = engine::Engine::Get().CreateObject("Holder");
    if (target) target->transform().SetParent(&holder->transform());
  }
};

TEST_F(LifecycleTest, AnObjectMovedWhileItsSceneWakesStillWakesAndStarts) {
  eng().types().Register<Adopter>();
  eng().LoadSceneNow("adopt");
  ASSERT_NE(eng().Find("Holder/Kept"), nullptr);
  Step();
  EXPECT_NE(IndexOf("Kept.Awake"), -1);
  EXPECT_NE(IndexOf("Kept.Start"), -1);
  EXPECT_NE(IndexOf("Kept.Update"), -1);
  EXPECT_EQ(JournalOf("Awake").size(), 1u);
}

}  // namespace

namespace {

// Notes where its object stands when it wakes.
class WakePosition : public engine::Component {
  KAVRO_COMPONENT(WakePosition)
 public:
  engine::Vec3 seen{};
  void Awake() override { seen = transform().position(); }
};

TEST_F(LifecycleTest, ACopyPlacedUnderAParentWakesWhereItWasPlaced) {
  auto* original = eng().CreateObject("original");
  original->AddComponent<WakePosition>();
  auto* parent = eng().CreateObject("parent");
  parent->transform().SetPosition({10, -4, 0});
  auto* copy =
      eng().Instantiate(*original, engine::Vec3{3, 5, 0}, engine::Quat{}, &parent->transform());
  const engine::Vec3 seen = copy->GetComponent<WakePosition>()->seen;
  EXPECT_FLOAT_EQ(seen.x, 3);
  EXPECT_FLOAT_EQ(seen.y, 5);
  EXPECT_FLOAT_EQ(copy->transform().localPosition().x, -7);
}

}  // namespace
