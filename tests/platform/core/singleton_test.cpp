// Singletons: made once on demand under their holder, adopted when already placed, gone with a
// scene unless kept, and made again afterwards; dynamic ones come from their template.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/platform/platform_fixture.h"

using pqutil::SingletonBase;
using namespace platform_test;

namespace {

// Each test asks for a singleton through SingletonAndCreate and then checks several views of it
// against each other: the Singleton() accessor, the register behind FindRegistered, and the object
// tree as counted by CountNamed. For TestService the second argument decides between the kept and
// the plain holder, and that decides what a later scene load does to it. Step and LoadSceneNow
// drive the engine by hand, so a check placed before a Step sees the state before the start. The
// last test is a plain TEST without the fixture, because it needs a process in which no engine
// runs.
class SingletonTest : public PlatformTest {};

const std::string kHolder = "SingletonManager";
// Tests pass the plain holder name with true to FindAndCreateManager and get an object with this
// name back, so the suffix is added by the callee and not by the caller.
const std::string kKeptHolder = "SingletonManager[KEEP]";

TEST_F(SingletonTest, CreatesOnceUnderTheKeptHolderAndRegisters) {
  // Singleton() looks without creating. A non-null result here would mean that an instance was
  // left over from an earlier test.
  EXPECT_EQ(TestService::Singleton(), nullptr);
  TestService* first = TestService::SingletonAndCreate(false, true);
  ASSERT_NE(first, nullptr);
  TestService* second = TestService::SingletonAndCreate(true, true);
  EXPECT_EQ(second, first);
  EXPECT_EQ(TestService::Singleton(), first);
  EXPECT_EQ(CountNamed("TestService"), 1) << "the second call creates nothing";
  EXPECT_EQ(CountNamed(kKeptHolder), 1);
  EXPECT_EQ(first->gameObject().name(), "TestService");
  ASSERT_NE(first->gameObject().parent(), nullptr);
  EXPECT_EQ(first->gameObject().parent()->name(), kKeptHolder);
  EXPECT_EQ(SingletonBase::FindRegistered("TestService"), first);
  // Woken and initialised inside the call, once each.
  EXPECT_EQ(first->pre_calls, 1);
  EXPECT_EQ(first->init_calls, 1);
  EXPECT_EQ(first->initializeCount(), 1);
  Step();
  EXPECT_EQ(first->initializeCount(), 2) << "the start counts another request";
  // The counter went from 1 to 2 but the hook did not run again, so a repeated request cannot set
  // a service up twice.
  EXPECT_EQ(first->init_calls, 1);
}

TEST_F(SingletonTest, UnkeptSingletonGoesWithTheSceneAndIsMadeAgain) {
  eng().LoadSceneNow("plain");
  TestService* scene_one = TestService::SingletonAndCreate(false, false);
  ASSERT_NE(scene_one, nullptr);
  EXPECT_EQ(scene_one->gameObject().parent()->name(), kHolder);
  Step();
  eng().LoadSceneNow("plain");
  EXPECT_EQ(TestService::Singleton(), nullptr) << "the holder went with the scene";
  // The register has to drop its entry together with the object, or a lookup by name would hand
  // out a component that is gone.
  EXPECT_EQ(SingletonBase::FindRegistered("TestService"), nullptr);
  EXPECT_EQ(CountNamed(kHolder), 0);

  TestService* scene_two = TestService::SingletonAndCreate(false, false);
  ASSERT_NE(scene_two, nullptr);
  EXPECT_EQ(CountNamed(kHolder), 1) << "a new holder for the new scene";
  EXPECT_EQ(SingletonBase::FindRegistered("TestService"), scene_two);
  // A new component starts its own counts at 0, so 1 means that this instance went through its own
  // initialisation.
  EXPECT_EQ(scene_two->init_calls, 1);
}

TEST_F(SingletonTest, KeptSingletonSurvivesSceneLoads) {
  eng().LoadSceneNow("plain");
  TestService* kept = TestService::SingletonAndCreate(true, true);
  engine::GameObject* holder = SingletonBase::FindAndCreateManager(kHolder, true);
  Step();
  for (int i = 0; i < 2; ++i) {
    // LoadScene is followed by a Step before anything is checked, unlike LoadSceneNow, whose
    // effect the other tests check at once.
    eng().LoadScene("plain");
    Step();
    EXPECT_EQ(TestService::Singleton(), kept);
    EXPECT_TRUE(kept->alive());
    EXPECT_EQ(SingletonBase::FindAndCreateManager(kHolder, true), holder);
  }
  EXPECT_EQ(TestService::SingletonAndCreate(false, true), kept);
  EXPECT_EQ(kept->init_calls, 1);
  EXPECT_EQ(CountNamed("TestService"), 1);
}

TEST_F(SingletonTest, PlacedSingletonIsAdoptedAndMovedUnderTheKeptHolder) {
  eng().LoadSceneNow("adopt");
  auto* placed = eng().Find("SingletonManager[KEEP]/Placed");
  ASSERT_NE(placed, nullptr) << "moved out of Level under the kept holder";
  auto* service = placed->GetComponent<TestService>();
  auto* creator = eng().Find("Boot")->GetComponent<AwakeCreator>();
  // The creator stored its result while the scene was waking, so this shows that it was given the
  // placed component.
  EXPECT_EQ(creator->got, service);
  EXPECT_EQ(TestService::Singleton(), service);
  // The placed object is called Placed, so an object named TestService could only be an extra one.
  EXPECT_EQ(CountNamed("TestService"), 0) << "nothing new was made";
  // Adopted before its own turn to wake: it wakes and initialises under the holder, once.
  EXPECT_TRUE(service->awake());
  EXPECT_EQ(service->pre_calls, 1);
  EXPECT_EQ(service->init_calls, 1);
  Step();
  EXPECT_TRUE(service->started());
  EXPECT_EQ(service->initializeCount(), 2);
  EXPECT_EQ(service->init_calls, 1);

  eng().LoadSceneNow("plain");
  EXPECT_EQ(TestService::Singleton(), service) << "kept with its holder";
  // The object that used to contain the service went with its scene; the service outlived it only
  // because it had been moved out.
  EXPECT_EQ(eng().Find("Level"), nullptr);
}

TEST_F(SingletonTest, HolderIsFoundByNameActivatedAndLookedUpCaseBlind) {
  eng().LoadSceneNow("with_holder");
  engine::GameObject* holder = SingletonBase::FindAndCreateManager(kHolder, false);
  ASSERT_NE(holder, nullptr);
  EXPECT_TRUE(holder->activeSelf()) << "the scene's inactive holder is switched on";
  EXPECT_NE(eng().Find("SingletonManager/Old"), nullptr) << "it is the scene's own object";
  EXPECT_EQ(SingletonBase::FindAndCreateManager("singletonMANAGER", false), holder);
  engine::GameObject* kept = SingletonBase::FindAndCreateManager(kHolder, true);
  // The plain and the kept holder are separate objects, so asking for the kept one neither renames
  // nor replaces the scene's holder.
  EXPECT_NE(kept, holder);
  EXPECT_EQ(kept->name(), kKeptHolder);
  EXPECT_EQ(CountNamed(kHolder), 1);
}

TEST_F(SingletonTest, DynamicSingletonComesFromItsTemplate) {
  TestDynamic* d = TestDynamic::SingletonAndCreate(true, true);
  ASSERT_NE(d, nullptr);
  // The class leaves label empty, so this text must have been read from the template's data
  // through Fields.
  EXPECT_EQ(d->label, "from-template");
  EXPECT_EQ(d->init_calls, 1);
  EXPECT_NE(eng().Find("SingletonManager[KEEP]/TestDynamic/Panel"), nullptr);
  // Other arguments do not matter once an instance lives: it is returned as it is, and the load
  // below shows that it is still kept.
  EXPECT_EQ(TestDynamic::SingletonAndCreate(false, false), d);
  EXPECT_EQ(CountNamed("TestDynamic"), 1);
  EXPECT_EQ(SingletonBase::FindRegistered("TestDynamic"), d);
  eng().LoadSceneNow("plain");
  EXPECT_EQ(TestDynamic::Singleton(), d);
}

TEST_F(SingletonTest, UnrelocatedDynamicSingletonIsARootObject) {
  TestDynamic* d = TestDynamic::SingletonAndCreate(false, false);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->gameObject().parent(), nullptr);
  EXPECT_NE(eng().Find("TestDynamic/Panel"), nullptr);
  eng().LoadSceneNow("plain");
  EXPECT_EQ(TestDynamic::Singleton(), nullptr) << "a root object goes with the scene";
}

TEST_F(SingletonTest, DynamicSingletonWithoutAUsableTemplateIsRefused) {
  engine::LogCapture log;
  EXPECT_EQ(MissingDynamic::SingletonAndCreate(true, true), nullptr);
  EXPECT_TRUE(log.Contains("template 'MissingDynamic' is missing"));
  EXPECT_EQ(WrongDynamic::SingletonAndCreate(true, true), nullptr);
  EXPECT_TRUE(log.Contains("template 'WrongDynamic' is missing or has no WrongDynamic"));
  EXPECT_EQ(CountNamed("WrongDynamic"), 0) << "nothing is instantiated";
  EXPECT_EQ(MissingDynamic::Singleton(), nullptr);
}

TEST(SingletonWithoutEngineTest, RefusesWithALogLine) {
  engine::LogCapture log;
  EXPECT_EQ(TestService::SingletonAndCreate(true, true), nullptr);
  EXPECT_EQ(TestDynamic::SingletonAndCreate(true, true), nullptr);
  EXPECT_EQ(SingletonBase::FindAndCreateManager("SingletonManager", true), nullptr);
  // Three calls give three lines, so each refusal is reported exactly once.
  EXPECT_EQ(log.Count("no engine is running"), 3);
}

}  // namespace
