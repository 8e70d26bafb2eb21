// The application singleton: where it lives, the services its pre-initialisation makes, the
// start-up render quality, and the game-event entry.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/platform/platform_fixture.h"

using pqutil::ApplicationManager;
using namespace platform_test;

namespace {

// Checks how the application singleton comes to life, either on request or placed in a scene, and
// how its static event calls reach the analytics sink. The appServices callbacks stand in for the
// real services. onCreate has to be set before the singleton is first made, because the services
// are created during that call; onEvent is read at each event and can be swapped between calls.
class ApplicationManagerTest : public PlatformTest {};

TEST_F(ApplicationManagerTest, StartsUnderTheKeptHolderAndSetsTheStartUpQuality) {
  // Capturing starts before the singleton is made, since the messages are written while it
  // initialises.
  engine::LogCapture log;
  ApplicationManager* app = ApplicationManager::SingletonAndCreate(false, true);
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->gameObject().parent()->name(), "SingletonManager[KEEP]");
  // A second request returns the same object, and the message count of 1 below shows that it does
  // not initialise again.
  EXPECT_EQ(ApplicationManager::SingletonAndCreate(false, true), app);

  const auto& q = engine::QualitySettings::Current();
  EXPECT_EQ(q.level, 3);
  EXPECT_TRUE(q.applied_expensive_changes);
  EXPECT_TRUE(log.Contains("ApplicationManager Initialize ..."));
  EXPECT_TRUE(log.Contains("[QualityLevel] : Standard"));
  EXPECT_EQ(log.Count("ApplicationManager Initialize ..."), 1);

  // Loading another scene must not destroy the kept holder or the singleton under it.
  eng().LoadSceneNow("plain");
  EXPECT_EQ(ApplicationManager::Singleton(), app);
}

TEST_F(ApplicationManagerTest, PreInitialisationMakesTheServicesInOrderAsKeptSingletons) {
  std::vector<std::string> calls;
  // Each call is recorded as the service name plus the flags that are set, so one comparison
  // covers order and arguments.
  appServices.onCreate = [&](const std::string& who, bool relocate, bool keep) {
    calls.push_back(who + (relocate ? " relocate" : "") + (keep ? " keep" : ""));
    // Made first during the application's own start-up.
    EXPECT_EQ(engine::QualitySettings::Current().level, 0);
    // Makes another singleton while the application's own creation is still running, which has to
    // work without disturbing it. The quality level is still 0 here because it is set after the
    // services.
    if (who == "device") TestService::SingletonAndCreate(relocate, keep);
  };
  ApplicationManager::SingletonAndCreate(false, true);
  EXPECT_EQ(calls, (std::vector<std::string>{"device relocate keep", "analytics relocate keep",
                                             "ads relocate keep"}));
  ASSERT_NE(TestService::Singleton(), nullptr);
  EXPECT_EQ(TestService::Singleton()->gameObject().parent()->name(), "SingletonManager[KEEP]");

  ApplicationManager::SingletonAndCreate(false, true);
  EXPECT_EQ(calls.size(), 3u) << "the services are made once";
}

TEST_F(ApplicationManagerTest, PlacedInASceneItIsFoundByTypeName) {
  ASSERT_TRUE(eng().types().Has("ApplicationManager"));
  eng().LoadSceneNow("placed_app");
  // The component placed in the scene becomes the singleton, so a later create request must return
  // it and not build a second one. It also sets the start-up quality.
  ApplicationManager* placed = eng().Find("App")->GetComponent<ApplicationManager>();
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(ApplicationManager::Singleton(), placed);
  EXPECT_EQ(ApplicationManager::SingletonAndCreate(false, true), placed);
  EXPECT_EQ(engine::QualitySettings::Current().level, 3);
}

TEST_F(ApplicationManagerTest, GameEventsGoThroughTheSinkWithTypeAndValue) {
  // No onEvent callback is set yet, so the call has nowhere to send and returns false.
  EXPECT_FALSE(ApplicationManager::GameEvent("Level_Win", "level_3"))
      << "without analytics nothing is sent";
  std::vector<std::pair<std::string, engine::Json>> sent;
  appServices.onEvent = [&](const std::string& name, const engine::Json& values) {
    sent.emplace_back(name, values);
    return true;
  };
  // Leaving out the last argument sends a Value of 1, as the first comparison below shows.
  EXPECT_TRUE(ApplicationManager::GameEvent("Turn_LuckyTable", "none"));
  EXPECT_TRUE(ApplicationManager::GameEvent("Coins", "shop", 250));
  // A custom event passes its values on as given, with no Type or Value added.
  EXPECT_TRUE(ApplicationManager::GameCustomEvent("Custom", {{"k", "v"}}));
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].first, "Turn_LuckyTable");
  EXPECT_EQ(sent[0].second, (engine::Json{{"Type", "none"}, {"Value", 1}}));
  EXPECT_EQ(sent[1].second, (engine::Json{{"Type", "shop"}, {"Value", 250}}));
  EXPECT_EQ(sent[2].second, (engine::Json{{"k", "v"}}));

  // Services that find no analytics report it.
  appServices.onEvent = [](const std::string&, const engine::Json&) { return false; };
  // The sink's own result is handed back to the caller, so false here means it was asked and
  // refused.
  EXPECT_FALSE(ApplicationManager::GameEvent("Level_Win", "level_3"));
}

TEST_F(ApplicationManagerTest, WithoutAnEngineGameEventsAreNotSent) {
  // The static call must cope with having no engine at all and return false.
  engine_.reset();
  EXPECT_FALSE(ApplicationManager::GameEvent("a", "b"));
}

}  // namespace
