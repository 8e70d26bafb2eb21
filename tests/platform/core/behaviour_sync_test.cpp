// The behaviour base: process-wide indices, the two-phase start-up counter through wake, start and
// explicit Initialize calls, the queue served by frames, and lookups by type.
#include <gtest/gtest.h>

#include "tests/platform/platform_fixture.h"

using pqutil::BehaviourSync;
using pqutil::SyncEventArgs;
using pqutil::SyncHandler;
using pqutil::SyncHandlerManager;
using namespace platform_test;

namespace {

class BehaviourSyncTest : public PlatformTest {};

TEST_F(BehaviourSyncTest, IndicesStartAboveZeroAndAreHandedOutInOrder) {
  auto* o = eng().CreateObject("o");
  auto* a = o->AddComponent<ProbeSync>();
  auto* b = o->AddComponent<ProbeSync>();
  EXPECT_GE(a->baseIndex(), 1);
  EXPECT_EQ(b->baseIndex(), a->baseIndex() + 1);
  EXPECT_EQ(BehaviourSync::lastBaseIndex(), b->baseIndex());
}

TEST_F(BehaviourSyncTest, WakePreInitialisesThenInitialisesAndStartOnlyCounts) {
  auto* probe = eng().CreateObject("o")->AddComponent<ProbeSync>();
  // Both hooks ran inside the wake, in order, each once.
  EXPECT_EQ(probe->pre_calls, 1);
  EXPECT_EQ(probe->counter_at_pre, 0);
  EXPECT_EQ(probe->init_calls, 1);
  EXPECT_EQ(probe->counter_at_init, 1);
  EXPECT_TRUE(probe->Initialize());
  EXPECT_EQ(probe->pre_calls, 1) << "Initialize after the wake does nothing";
  Step(3);
  EXPECT_EQ(probe->initializeCount(), 2) << "the start adds one request";
  EXPECT_EQ(probe->init_calls, 1);
  probe->ProcessInitialize();
  EXPECT_EQ(probe->initializeCount(), 3);
  EXPECT_EQ(probe->init_calls, 1);
}

TEST_F(BehaviourSyncTest, InitializeBeforeTheWakeLeavesInitialisationToTheStart) {
  auto* o = eng().CreateObject("o");
  o->SetActive(false);
  auto* probe = o->AddComponent<ProbeSync>();
  EXPECT_EQ(probe->initializeCount(), -1) << "an inactive object does not wake";
  EXPECT_TRUE(probe->Initialize());
  EXPECT_EQ(probe->initializeCount(), 0);
  EXPECT_EQ(probe->pre_calls, 1);
  EXPECT_EQ(probe->init_calls, 0);
  o->SetActive(true);
  EXPECT_EQ(probe->init_calls, 0) << "the wake sees it pre-initialised and leaves it";
  Step();
  EXPECT_EQ(probe->init_calls, 1);
  EXPECT_EQ(probe->counter_at_init, 1);
  EXPECT_EQ(probe->pre_calls, 1);
}

TEST_F(BehaviourSyncTest, SceneBehavioursInitialiseWhileTheSceneWakes) {
  eng().LoadSceneNow("plain");
  auto* probe = eng().Find("Plain")->GetComponent<ProbeSync>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->initializeCount(), 1);
  EXPECT_EQ(probe->init_calls, 1);
}

TEST_F(BehaviourSyncTest, QueuedCallsRunOnFramesOnceStarted) {
  auto* probe = eng().CreateObject("o")->AddComponent<ProbeSync>();
  int runs = 0;
  auto count = [&](SyncHandlerManager*, const SyncEventArgs&) { ++runs; };
  // Before the start the main thread is unknown: queued, not run.
  probe->syncHandlerManager().SyncCallHandler(SyncHandler::Make(count));
  EXPECT_EQ(runs, 0);
  Step();
  EXPECT_EQ(runs, 1) << "the first frame serves it";
  // After the start a call from the main thread into an empty queue runs at once.
  Step();  // clears the finished entry
  probe->syncHandlerManager().SyncCallHandler(SyncHandler::Make(count));
  EXPECT_EQ(runs, 2);
}

TEST_F(BehaviourSyncTest, FindsObjectsByTypeInactiveOnesIncluded) {
  auto* a = eng().CreateObject("a");
  a->AddComponent<ProbeSync>();
  auto* b = eng().CreateObject("b");
  b->SetActive(false);
  b->AddComponent<ProbeSync>();
  auto* c = eng().CreateObject("c", &a->transform());
  c->AddComponent<TestService>();

  EXPECT_EQ(BehaviourSync::FindObjectInActive("ProbeSync"), a);
  EXPECT_EQ(BehaviourSync::FindAllObjects("ProbeSync"), (std::vector<engine::GameObject*>{a, b}));
  EXPECT_EQ(BehaviourSync::FindObjectInActive("TestService"), c);
  EXPECT_EQ(BehaviourSync::FindObjectInActive("Nothing"), nullptr);
  EXPECT_TRUE(BehaviourSync::FindAllObjects("Nothing").empty());
  // The typed forms match derived classes too.
  EXPECT_EQ(BehaviourSync::FindAllObjects<BehaviourSync>().size(), 3u);
  EXPECT_EQ(BehaviourSync::FindObjectInActive<TestService>(), c->GetComponent<TestService>());

  eng().Destroy(a);
  Step();
  EXPECT_EQ(BehaviourSync::FindObjectInActive("ProbeSync"), b);
}

}  // namespace
