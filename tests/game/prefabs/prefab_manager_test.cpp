// The scene's template cache: loading once, misses that are retried and not cached, unloading,
// bad template files, and the published instance.
#include <gtest/gtest.h>

#include <string>

#include "app/type_factory.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/prefabs/prefab_manager.h"
#include "tests/support/engine_fixture.h"

namespace Kavro {
namespace {

// Drives a PrefabManager placed on an object in an otherwise hand-built scene and compares two
// counters: requests the cache passes on to the engine's resources, and template files the
// resources really load. A request goes to the cache first, then to the resources, then to the
// file, so the counters show which layer answered. Misses and unloads are told apart by IsCached
// and cachedCount. The fixture registers the types first so that components in the templates can
// be created.
class PrefabManagerTest : public testing_support::EngineTest {
 protected:
  PrefabManagerTest() : EngineTest("game/prefabs") {
    kavro_app::RegisterAllTypes(eng().types());
    cache_ = eng().CreateObject("PrefabManager")->AddComponent<PrefabManager>();
  }

  PrefabManager& cache() { return *cache_; }
  // Counts at the resources layer, below the cache; cache().resourceLoads() counts one layer
  // higher and can grow while this stays put.
  int fileLoads() { return eng().resources().templateFileLoads(); }

  PrefabManager* cache_ = nullptr;
};

TEST_F(PrefabManagerTest, TwoRequestsLoadTheTemplateOnce) {
  const engine::GameObject* first = cache().getPrefab("Poly");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name(), "Poly");
  EXPECT_EQ(first->transform().childCount(), 1);
  // The same pointer comes back, not an equal copy, and both counters below stay at 1.
  EXPECT_EQ(cache().getPrefab("Poly"), first);
  EXPECT_EQ(cache().resourceLoads(), 1);
  EXPECT_EQ(fileLoads(), 1);
  EXPECT_TRUE(cache().IsCached("Poly"));
  EXPECT_FALSE(first->live()) << "the cache hands out the template, not a scene object";

  // Copies are what callers put in the scene; the template stays as it was.
  engine::GameObject* copy = eng().Instantiate(*first);
  copy->SetName("cell 1");
  EXPECT_TRUE(copy->live());
  EXPECT_EQ(cache().getPrefab("Poly")->name(), "Poly");
}

TEST_F(PrefabManagerTest, MissingTemplateIsRetriedAndNeverCached) {
  // The capture must exist before the first miss, because the single log line is written then and
  // later misses are silent.
  engine::LogCapture log;
  cache().getPrefab("Poly");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cache().getPrefab("GoalParty"), nullptr);
  // One load for "Poly" plus three for the failed name makes 4.
  EXPECT_EQ(cache().resourceLoads(), 4) << "every miss asks the resources again";
  EXPECT_EQ(cache().cachedCount(), 1u);
  EXPECT_FALSE(cache().IsCached("GoalParty"));
  EXPECT_EQ(log.Count("'GoalParty'"), 1) << "a miss every frame logs once";
}

TEST_F(PrefabManagerTest, BadNamesAndBadFilesGiveNull) {
  struct Case {
    const char* name;
    const char* logged;  // a fragment of the error line, or null when only the miss is logged
  };
  // The first two rows have a file that fails to load and must say why. The path-like and empty
  // names must give null too, but no particular log text is required of them.
  const Case cases[] = {
      {"Broken", "Broken.json"},
      {"BadField", "NoSuchBehaviour"},
      {"../prefabs/templates/Poly", nullptr},
      {"/etc/passwd", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh capture for each row keeps an earlier row's error from satisfying this one.
    engine::LogCapture log;
    EXPECT_EQ(cache().getPrefab(c.name), nullptr);
    EXPECT_FALSE(cache().IsCached(c.name));
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged));
    }
  }
  EXPECT_EQ(cache().cachedCount(), 0u);
}

TEST_F(PrefabManagerTest, UnloadAndClearForgetOnlyWhatTheyName) {
  // Four names are requested but only three exist, so the load count is 4 while the cache holds 3;
  // one failing name does not stop those after it.
  cache().preloadPrefabs({"Poly", "Splitter", "NoSuchThing", "Explosion"});
  EXPECT_EQ(cache().cachedCount(), 3u);
  EXPECT_EQ(cache().resourceLoads(), 4);

  // Unloading a name that was never cached is harmless and does not stop "Poly" from being
  // dropped.
  cache().unloadPrefabs({"NoSuchThing", "Poly"});
  EXPECT_EQ(cache().cachedCount(), 2u);
  EXPECT_FALSE(cache().IsCached("Poly"));
  EXPECT_TRUE(cache().IsCached("Splitter"));

  cache().unloadPrefabs({"Poly", "Bomb"});  // nothing of these is cached
  EXPECT_EQ(cache().cachedCount(), 2u);

  // An unloaded name is asked for again; the resources still hold the file's template.
  EXPECT_NE(cache().getPrefab("Poly"), nullptr);
  // The fifth request is the repeated "Poly". File loads stay at 3 (Poly, Splitter, Explosion), as
  // unloading empties only this cache and the failed name adds none.
  EXPECT_EQ(cache().resourceLoads(), 5);
  EXPECT_EQ(fileLoads(), 3);

  cache().clearCache();
  EXPECT_EQ(cache().cachedCount(), 0u);
  EXPECT_NE(cache().getPrefab("Splitter"), nullptr);
}

TEST_F(PrefabManagerTest, TemplatesDroppedByTheResourcesAreLoadedAgain) {
  const engine::GameObject* before = cache().getPrefab("Poly");
  ASSERT_NE(before, nullptr);
  // The cache must notice that its template is gone. The old pointer is not used after this call,
  // and the second file load shows that a new template was read.
  eng().resources().ClearTemplates();
  const engine::GameObject* after = cache().getPrefab("Poly");
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->name(), "Poly");
  EXPECT_EQ(fileLoads(), 2);
}

TEST_F(PrefabManagerTest, InstanceFollowsTheLiveManager) {
  EXPECT_EQ(PrefabManager::instance.get(), cache_);
  auto* second = eng().CreateObject("Second")->AddComponent<PrefabManager>();
  // The newest manager takes over the instance while the first is still alive.
  EXPECT_EQ(PrefabManager::instance.get(), second);
  EXPECT_FALSE(second->IsCached("Poly")) << "each manager starts empty";
  eng().DestroyImmediate(&second->gameObject());
  // The instance does not fall back to the first manager, although that one still exists;
  // destroying it afterwards leaves the instance null as well.
  EXPECT_EQ(PrefabManager::instance.get(), nullptr);
  eng().DestroyImmediate(&cache_->gameObject());
  EXPECT_EQ(PrefabManager::instance.get(), nullptr);
}

}  // namespace
}  // namespace Kavro
