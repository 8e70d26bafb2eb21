// Test behaviours of the platform tests and a fixture with an engine on
// tests/platform/fixtures, the platform types and these test types registered.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/type_factory.h"
#include "engine/core/quality_settings.h"
#include "platform/core/application_manager.h"
#include "platform/core/behaviour_sync.h"
#include "platform/core/singleton_dynamic_manager.h"
#include "platform/core/singleton_manager.h"
#include "platform/core/ui_behaviour.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/recording_app_services.h"

namespace platform_test {

// Counts its hooks and notes the start-up counter each one saw.
class ProbeSync : public pqutil::BehaviourSync {
  KAVRO_COMPONENT(ProbeSync)
 public:
  int pre_calls = 0, init_calls = 0;
  // -99 marks a hook that has not run yet; a start value of 0 could be mistaken for a real reading
  // of the counter.
  int counter_at_pre = -99, counter_at_init = -99;
  bool OnPreInitialize() override {
    ++pre_calls;
    // The counter is read inside the hook, because its value after the start-up no longer tells
    // what the hook saw.
    counter_at_pre = initializeCount();
    return true;
  }
  bool OnInitialize() override {
    ++init_calls;
    counter_at_init = initializeCount();
    return true;
  }
};

class TestService : public pqutil::SingletonManager<TestService> {
  KAVRO_COMPONENT(TestService)
 public:
  int pre_calls = 0, init_calls = 0;
  bool OnPreInitialize() override {
    ++pre_calls;
    // Counting comes first, and the base's answer is passed on, so the probe does not change the
    // outcome of the start-up.
    return SingletonManager::OnPreInitialize();
  }
  bool OnInitialize() override {
    ++init_calls;
    return SingletonManager::OnInitialize();
  }
};

class TestDynamic : public pqutil::SingletonDynamicManager<TestDynamic> {
  KAVRO_COMPONENT(TestDynamic)
 public:
  std::string label;
  int init_calls = 0;
  // Ties the key label to the member, which is how loaded data gets into a component made from a
  // template.
  void Fields(engine::FieldIO& io) override { io("label", label); }
  bool OnInitialize() override {
    ++init_calls;
    return true;
  }
};

// No template of this name exists.
class MissingDynamic : public pqutil::SingletonDynamicManager<MissingDynamic> {
  KAVRO_COMPONENT(MissingDynamic)
};

// Its template exists but carries another behaviour.
class WrongDynamic : public pqutil::SingletonDynamicManager<WrongDynamic> {
  KAVRO_COMPONENT(WrongDynamic)
};

// Asks for the service while the scene wakes, before a TestService placed later has woken.
class AwakeCreator : public engine::Component {
  KAVRO_COMPONENT(AwakeCreator)
 public:
  // Stays null until Awake has run, so a test can tell a refused or absent request from an
  // answered one.
  TestService* got = nullptr;
  void Awake() override { got = TestService::SingletonAndCreate(false, true); }
};

class TestScreen : public pqutil::ui::UIBehaviour {
  KAVRO_COMPONENT(TestScreen)
 public:
  int starts = 0, localisations = 0;
  // Keeps the reported values in order and not just their number, so a test can tell
  // hide-then-show from show-then-hide.
  std::vector<bool> shows;
  bool OnStart() override {
    ++starts;
    return true;
  }
  bool OnShow(bool visible) override {
    shows.push_back(visible);
    return true;
  }
  bool OnUpdateLocalization() override {
    ++localisations;
    return true;
  }
};

class PlatformTest : public testing_support::EngineTest {
 protected:
  PlatformTest() : EngineTest("../platform/fixtures") {
    auto& types = eng().types();
    kavro_app::RegisterAllTypes(types);
    types.Register<ProbeSync>();
    types.Register<TestService>();
    types.Register<TestDynamic>();
    types.Register<AwakeCreator>();
    types.Register<TestScreen>();
    engine::QualitySettings::Current() = {};
    eng().Provide<pqutil::ApplicationServices>(&appServices);
  }
  ~PlatformTest() override { engine::QualitySettings::Current() = {}; }

  testing_support::RecordingAppServices appServices;

  // Live objects named `name`, inactive ones included.
  int CountNamed(const std::string& name) {
    int n = 0;
    for (const auto& root : eng().roots()) Count(*root, name, n);
    return n;
  }

 private:
  static void Count(const engine::GameObject& o, const std::string& name, int& n) {
    // An object that is gone but still in the tree is skipped together with its children, so it
    // cannot raise a count taken right after a scene load.
    if (!o.alive()) return;
    // The match is exact, so counting SingletonManager leaves out SingletonManager[KEEP].
    if (o.name() == name) ++n;
    for (const auto& child : o.children()) Count(*child, name, n);
  }
};

}  // namespace platform_test
