// Resumable routines, delayed and repeating calls, and broadcast messages.
#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

using testing_support::Journal;
using testing_support::JournalOf;
using testing_support::Recorder;

namespace {

class RoutineTest : public testing_support::EngineTest {};

engine::Routine Inner(std::vector<std::string>* log) {
  log->push_back("inner begin");
  co_await engine::WaitSeconds{0.1f};
  log->push_back("inner end");
}

// Passes through three kinds of wait: the next frame, the end of another routine, and the end of
// the frame. The log is held by pointer across these waits, so the vector must outlive the
// routine.
engine::Routine Outer(std::vector<std::string>* log) {
  log->push_back("outer begin");
  co_await engine::NextFrame{};
  log->push_back("outer frame 2");
  co_await Inner(log);
  log->push_back("outer after inner");
  co_await engine::EndOfFrame{};
  log->push_back("outer end of frame");
}

TEST_F(RoutineTest, NestedRoutinesResumeInOrder) {
  auto* r = eng().CreateObject("o")->AddComponent<Recorder>("o");
  r->log_updates = false;
  std::vector<std::string> log;
  r->StartCoroutine(Outer(&log));
  EXPECT_EQ(log, (std::vector<std::string>{"outer begin"})) << "runs at once up to its first wait";
  Step();
  // One frame is enough to resume Outer, log "outer frame 2" and enter Inner, which runs straight
  // on to its own first wait.
  EXPECT_EQ(log.back(), "inner begin");
  eng().RunSeconds(0.05f);
  EXPECT_EQ(log.back(), "inner begin");
  // The two runs add up to 0.15 s, past Inner's wait of 0.1 s. Inner's end hands control back to
  // Outer, which then passes its end-of-frame wait as well.
  eng().RunSeconds(0.1f);
  EXPECT_EQ(log,
            (std::vector<std::string>{"outer begin", "outer frame 2", "inner begin", "inner end",
                                      "outer after inner", "outer end of frame"}));
}

// Endless by design, so it ends only from outside. The count goes up before the first wait, so
// starting it already makes one tick.
engine::Routine Ticker(int* ticks) {
  for (;;) {
    ++*ticks;
    co_await engine::NextFrame{};
  }
}

TEST_F(RoutineTest, RoutinesStopWithDeactivationStopCallAndDestroy) {
  auto* o = eng().CreateObject("o");
  auto* r = o->AddComponent<Recorder>("o");
  int a = 0, b = 0;
  r->StartCoroutine(Ticker(&a));
  auto id = r->StartCoroutine(Ticker(&b));
  Step(3);
  // One tick at the start and one in each of three frames make 4.
  EXPECT_EQ(a, 4);
  r->StopCoroutine(id);
  Step(2);
  EXPECT_EQ(a, 6);
  EXPECT_EQ(b, 4);
  o->SetActive(false);
  Step(2);
  EXPECT_EQ(a, 6) << "deactivating the object stops its routines";
  // Reactivating does not bring the stopped routine back, so a new one is started on the same
  // counter: 6 becomes 7 at once, and 8 in the frame that carries out the destroy.
  o->SetActive(true);
  r->StartCoroutine(Ticker(&a));
  eng().Destroy(o);
  Step(2);
  EXPECT_EQ(a, 8) << "one more tick in the frame of the deferred destroy, then none";
}

TEST_F(RoutineTest, WaitUntilAndRealtimeIgnoreTimeScale) {
  auto* r = eng().CreateObject("o")->AddComponent<Recorder>("o");
  bool flag = false, done = false, real_done = false;
  // The pointers are parameters, not captures, because a coroutine copies its parameters into its
  // own frame. Captures would stay in the temporary lambda, which is gone once this statement
  // ends, while the routine still waits.
  r->StartCoroutine([](bool* f, bool* d) -> engine::Routine {
    co_await engine::WaitUntil{[f] { return *f; }};
    *d = true;
  }(&flag, &done));
  r->StartCoroutine([](bool* d) -> engine::Routine {
    co_await engine::WaitRealtime{0.5f};
    *d = true;
  }(&real_done));
  // With game time stopped, 0.3 s of running leaves the real-time wait of 0.5 s unfinished, and
  // the second 0.3 s takes it past. The other routine waits on its flag alone, which is set
  // between the two runs.
  eng().clock().time_scale = 0;
  eng().RunSeconds(0.3f);
  EXPECT_FALSE(done);
  EXPECT_FALSE(real_done);
  flag = true;
  eng().RunSeconds(0.3f);
  EXPECT_TRUE(done);
  EXPECT_TRUE(real_done) << "realtime waits run on with the game paused";
}

TEST_F(RoutineTest, InvokeAndInvokeRepeatingByName) {
  auto* r = eng().CreateObject("o")->AddComponent<Recorder>("o");
  int once = 0, rep = 0;
  r->Invoke("once", 0.5f, [&] { ++once; });
  // The first call comes after 0.1 s and the next ones 0.2 s apart, so they fall at 0.1, 0.3 and
  // 0.5.
  r->InvokeRepeating("rep", 0.1f, 0.2f, [&] { ++rep; });
  EXPECT_TRUE(r->IsInvoking("once"));
  eng().RunSeconds(0.45f, 0.01f);
  EXPECT_EQ(once, 0);
  EXPECT_EQ(rep, 2);  // 0.1, 0.3
  eng().RunSeconds(0.1f, 0.01f);
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(r->IsInvoking("once"));
  r->CancelInvoke("rep");
  eng().RunSeconds(1.0f, 0.01f);
  EXPECT_EQ(rep, 3);  // the call at 0.5 came before the cancel
  // A call that cancels itself or destroys its owner is safe.
  r->InvokeRepeating("self", 0, 0.1f, [&] { eng().Destroy(&r->gameObject()); });
  eng().RunSeconds(0.5f);
  // The repeating call destroyed its own owner the first time it ran, and the remaining time
  // passes without the object.
  EXPECT_EQ(eng().Find("o"), nullptr);
}

TEST_F(RoutineTest, BroadcastReachesActiveDescendantsWithTheArgument) {
  eng().LoadSceneNow("first");
  Step();
  // Loading the scene and running a frame can leave entries of their own, so the journal is
  // emptied before the messages are counted.
  Journal().clear();
  auto* b = eng().Find("B");
  EXPECT_EQ(b->BroadcastMessage("Ping", 3), 2);
  EXPECT_EQ(JournalOf("Ping"), (std::vector<std::string>{"B.Ping", "B/Inner.Ping"}));
  EXPECT_EQ(eng().Find("B/Inner")->GetComponent<Recorder>()->pings, 3);
  // SendMessage stays on the object itself, so B/Inner is not counted here, while the broadcast
  // above reached both and returned 2.
  EXPECT_EQ(b->SendMessage("Ping", 1), 1);
  // No receiver: nothing happens and nothing is logged as an error.
  engine::LogCapture log;
  EXPECT_EQ(b->BroadcastMessage("NobodyListens", std::string("x")), 0);
  EXPECT_EQ(eng().CreateObject("bare")->BroadcastMessage("Ping"), 0);
  EXPECT_FALSE(log.Contains("NobodyListens"));
  // Inactive descendants are skipped.
  eng().Find("B/Inner")->SetActive(false);
  EXPECT_EQ(b->BroadcastMessage("Ping"), 1);
}

TEST_F(RoutineTest, RandomFollowsTheEngineRangeRulesAndReplays) {
  engine::Random r(42), again(42);
  bool saw_min = false, saw_max_minus_one = false;
  for (int i = 0; i < 2000; ++i) {
    // The integer range leaves out its upper bound, so 3 to 7 gives 3, 4, 5 or 6. The float range
    // below may return either end.
    int v = r.Range(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7);
    saw_min |= v == 3;
    saw_max_minus_one |= v == 6;
    float f = r.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    float u = r.value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
  }
  EXPECT_TRUE(saw_min && saw_max_minus_one);
  // An empty or reversed integer range gives back its first argument instead of failing.
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  engine::Random a(7), b(7), c(8);
  for (int i = 0; i < 100; ++i) {
    uint32_t x = a.NextU32();
    // Equal seeds must give the same sequence, number by number, or a replay would drift apart.
    EXPECT_EQ(x, b.NextU32());
    (void)c;
  }
  EXPECT_NE(engine::Random(7).NextU32(), engine::Random(8).NextU32());
  (void)again;
}

TEST_F(RoutineTest, TransformsComposeThroughTheHierarchy) {
  auto* parent = eng().CreateObject("P");
  auto* child = eng().CreateObject("C", &parent->transform());
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetEulerAngles({0, 0, 90});
  parent->transform().SetLocalScale({2, 2, 2});
  // Scale applies first, then rotation, then translation: (1, 0, 0) is doubled to (2, 0, 0),
  // turned by 90 degrees to (0, 2, 0) and moved to (10, 2, 0).
  child->transform().SetLocalPosition({1, 0, 0});
  auto p = child->transform().position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  EXPECT_NEAR(child->transform().eulerAngles().z, 90, 1e-3);
  auto back = parent->transform().InverseTransformPoint(p);
  EXPECT_NEAR(back.x, 1, 1e-4);
  // Reparenting keeps the world pose.
  child->transform().SetParent(nullptr);
  EXPECT_NEAR(child->transform().position().y, 2, 1e-4);
  // Without a parent the child is found by its bare name, and the old path through P no longer
  // leads to it.
  EXPECT_EQ(eng().Find("C"), child);
  EXPECT_EQ(eng().Find("P/C"), nullptr);
  child->transform().SetParent(&parent->transform(), false);
  EXPECT_EQ(eng().Find("P/C"), child);
}

}  // namespace
