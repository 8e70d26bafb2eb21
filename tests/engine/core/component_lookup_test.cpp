// Finding behaviours by type: exact classes by type id, abstract bases and interfaces by their
// fallback, subclasses that skip the type macro, and the hierarchy walks built on them.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "tests/support/engine_fixture.h"

using testing_support::Recorder;

namespace {

// A behaviour that is a Recorder without declaring a type of its own: it is found as a Recorder
// and as itself.
class QuietRecorder : public Recorder {
 public:
  QuietRecorder() : Recorder("quiet") { log_updates = false; }
};

// An interface a behaviour may implement beside Component.
class Greeter {
 public:
  virtual ~Greeter() = default;
  virtual int Greet() const = 0;
};

class GreetingRecorder : public engine::Component, public Greeter {
  KAVRO_COMPONENT(GreetingRecorder)
 public:
  int Greet() const override { return 7; }
};

// Shares Recorder's type id but, unlike Recorder, is a Greeter: what a class is must be learnt
// per class, not per type id.
class GreetingQuietRecorder : public QuietRecorder, public Greeter {
 public:
  int Greet() const override { return 9; }
};

class ComponentLookupTest : public testing_support::EngineTest {};

TEST_F(ComponentLookupTest, ExactTypesBasesInterfacesAndSubclassesAreFound) {
  auto* o = eng().CreateObject("host");
  auto* box = o->AddComponent<engine::BoxCollider2D>();
  auto* circle = o->AddComponent<engine::CircleCollider2D>();
  auto* quiet = o->AddComponent<QuietRecorder>();
  auto* greeter = o->AddComponent<GreetingRecorder>();

  // Exact classes: only themselves, never a sibling of the same base.
  EXPECT_EQ(o->GetComponent<engine::CircleCollider2D>(), circle);
  EXPECT_EQ(o->GetComponent<engine::BoxCollider2D>(), box);
  EXPECT_EQ(o->GetComponent<engine::Rigidbody2D>(), nullptr);
  // An abstract base finds every class below it, in the object's order.
  EXPECT_EQ(o->GetComponent<engine::Collider2D>(), box);
  EXPECT_EQ(o->GetComponents<engine::Collider2D>(),
            (std::vector<engine::Collider2D*>{box, circle}));
  // A subclass without its own type macro is its parent's type and its own class.
  EXPECT_EQ(o->GetComponent<Recorder>(), quiet);
  EXPECT_EQ(o->GetComponent<QuietRecorder>(), quiet);
  // An interface beside Component (a cross cast).
  ASSERT_NE(o->GetComponent<Greeter>(), nullptr);
  EXPECT_EQ(o->GetComponent<Greeter>()->Greet(), 7);
  EXPECT_EQ(o->GetComponent<GreetingRecorder>(), greeter);
  EXPECT_EQ(o->GetComponents<engine::Component>().size(), 4u);

  // A class that shares its parent's type id and adds an interface is told apart from it.
  auto* other = eng().CreateObject("other");
  auto* plain = other->AddComponent<Recorder>("plain");
  EXPECT_EQ(other->GetComponent<Greeter>(), nullptr);
  auto* greeting_quiet = other->AddComponent<GreetingQuietRecorder>();
  ASSERT_NE(other->GetComponent<Greeter>(), nullptr);
  EXPECT_EQ(other->GetComponent<Greeter>()->Greet(), 9);
  EXPECT_EQ(other->GetComponents<Recorder>(), (std::vector<Recorder*>{plain, greeting_quiet}));
  EXPECT_EQ(other->GetComponents<QuietRecorder>(), (std::vector<QuietRecorder*>{greeting_quiet}));

  // Destroyed behaviours are gone from every lookup at once.
  eng().DestroyImmediate(box);
  EXPECT_EQ(o->GetComponent<engine::BoxCollider2D>(), nullptr);
  EXPECT_EQ(o->GetComponent<engine::Collider2D>(), circle);
}

TEST_F(ComponentLookupTest, HierarchyWalksMatchTheSameWay) {
  auto* root = eng().CreateObject("root");
  auto* mid = eng().CreateObject("mid", &root->transform());
  auto* leaf = eng().CreateObject("leaf", &mid->transform());
  auto* body = root->AddComponent<engine::Rigidbody2D>();
  auto* mid_circle = mid->AddComponent<engine::CircleCollider2D>();
  auto* leaf_box = leaf->AddComponent<engine::BoxCollider2D>();
  auto* leaf_quiet = leaf->AddComponent<QuietRecorder>();

  EXPECT_EQ(leaf->GetComponentInParent<engine::Rigidbody2D>(), body);
  EXPECT_EQ(leaf->GetComponentInParent<engine::Collider2D>(), leaf_box);
  EXPECT_EQ(root->GetComponentInChildren<engine::BoxCollider2D>(), leaf_box);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), leaf_quiet);
  std::vector<engine::Collider2D*> colliders;
  root->GetComponentsInChildren(colliders);
  EXPECT_EQ(colliders, (std::vector<engine::Collider2D*>{mid_circle, leaf_box}));
  EXPECT_EQ(eng().FindObjectOfType<engine::BoxCollider2D>(), leaf_box);

  // Inactive branches are skipped unless asked for.
  mid->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<engine::BoxCollider2D>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<engine::BoxCollider2D>(true), leaf_box);
  EXPECT_TRUE(eng().FindObjectsOfType<engine::Collider2D>().empty());
  EXPECT_EQ(eng().FindObjectsOfType<engine::Collider2D>(true).size(), 2u);
}

// The engine's lists of live behaviours of the listed types, which the per-frame modules read
// instead of searching the scene, and the scene order they sort by.
TEST_F(ComponentLookupTest, ListedBehavioursFollowLifeAndSortInSceneOrder) {
  auto* first = eng().CreateObject("first");
  auto* second = eng().CreateObject("second");
  auto* child = eng().CreateObject("child", &first->transform());
  auto* on_second = second->AddComponent<engine::AudioSource>();
  auto* on_child = child->AddComponent<engine::AudioSource>();
  auto* on_first_b = first->AddComponent<engine::AudioSource>();
  auto* on_first_a = first->AddComponent<engine::AudioSource>();
  first->AddComponent<Recorder>("not listed");

  // Inactive ones are listed too; what to do with them is the reader's choice.
  child->SetActive(false);
  auto listed = eng().Listed<engine::AudioSource>();
  EXPECT_EQ(listed,
            (std::vector<engine::AudioSource*>{on_second, on_child, on_first_b, on_first_a}));
  // A depth-first walk from the roots: an object's behaviours (in their order) before its
  // children, earlier roots before later ones.
  std::sort(listed.begin(), listed.end(),
            [&](auto* a, auto* b) { return eng().SceneOrderLess(*a, *b); });
  EXPECT_EQ(listed,
            (std::vector<engine::AudioSource*>{on_first_b, on_first_a, on_child, on_second}));

  // Copies and scene loads list theirs; destroyed ones read as gone until the frame ends.
  auto* copy = eng().Instantiate(*second);
  eng().Destroy(second);
  EXPECT_EQ(eng().Listed<engine::AudioSource>().size(), 5u);
  Step();
  listed = eng().Listed<engine::AudioSource>();
  EXPECT_EQ(listed.size(), 4u);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), on_second), 0);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), copy->GetComponent<engine::AudioSource>()), 1);
  eng().DestroyImmediate(on_first_a);
  EXPECT_FALSE(on_first_a->alive());
  Step();
  EXPECT_EQ(eng().Listed<engine::AudioSource>().size(), 3u);
}

}  // namespace
