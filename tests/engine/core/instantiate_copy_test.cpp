// Instantiate copies behaviour fields straight from the original's members: references inside the
// copied hierarchy move to the copies (in records too), references leaving it stay, values a field
// list builds for itself survive, and a live value that reading would refuse fails the copy with
// the message the JSON round trip gives.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene_builder.h"

namespace {

using engine::FieldIO;
using engine::GameObject;
using engine::Ref;

class CopyTarget : public engine::Component {
  KAVRO_COMPONENT(CopyTarget)
 public:
  int mark = 0;
  void Fields(FieldIO& io) override { io("mark", mark); }
};

struct Link {
  Ref<GameObject> at;
  float weight = 0;
  void Fields(FieldIO& io) { io("at", at)("weight", weight, engine::Range{0.0f, 1.0f}); }
};

class CopyProbe : public engine::Component {
  KAVRO_COMPONENT(CopyProbe)
 public:
  Ref<GameObject> child, outside;
  Ref<CopyTarget> target;
  std::vector<Link> links;
  float share = 0.5f;
  // Kept at twice the value files give: the field list reads and writes a local.
  int doubled = 0;
  void Fields(FieldIO& io) override {
    io("child", child)("outside", outside)("target", target)("links", links)(
        "share", share, engine::Range{0.0f, 1.0f});
    int half = doubled / 2;
    io("half", half);
    if (io.reading()) doubled = half * 2;
  }
};

class InstantiateCopyTest : public ::testing::Test {
 protected:
  InstantiateCopyTest() {
    eng.types().Register<CopyProbe>();
    eng.types().Register<CopyTarget>();
    outside = eng.CreateObject("Outside");
    probe_object = eng.CreateObject("Probe");
    child = eng.CreateObject("Child", &probe_object->transform());
    grandchild = eng.CreateObject("Grandchild", &child->transform());
    grandchild->AddComponent<CopyTarget>()->mark = 7;
    probe = probe_object->AddComponent<CopyProbe>();
    probe->child = child;
    probe->outside = outside;
    probe->target = grandchild->GetComponent<CopyTarget>();
    probe->links = {{grandchild, 0.25f}, {outside, 1.0f}, {nullptr, 0.0f}};
    probe->share = 0.75f;
    probe->doubled = 6;
  }

  // What the JSON round trip of the probe's fields says, or "" when it reads back.
  std::string JsonRoundTripError() {
    GameObject* holder = eng.CreateObject("Probe");
    auto* fresh = holder->AddComponent<CopyProbe>();
    try {
      engine::SceneBuilder::CopyFieldsThroughJson(*probe, *fresh, {});
    } catch (const engine::LoadError& e) {
      return e.what();
    }
    return "";
  }

  engine::Engine eng;
  GameObject* outside = nullptr;
  GameObject* probe_object = nullptr;
  GameObject* child = nullptr;
  GameObject* grandchild = nullptr;
  CopyProbe* probe = nullptr;
};

TEST_F(InstantiateCopyTest, ReferencesInsideTheCopyMoveToTheCopiesAndOthersStay) {
  GameObject* copy = eng.Instantiate(*probe_object);
  auto* copied = copy->GetComponent<CopyProbe>();
  ASSERT_NE(copied, nullptr);
  engine::Transform* copied_child = copy->transform().Find("Child");
  engine::Transform* grand = copy->transform().Find("Child/Grandchild");
  ASSERT_TRUE(copied_child && grand);
  GameObject* copied_grandchild = &grand->gameObject();
  EXPECT_EQ(copied->child.get(), &copied_child->gameObject());
  EXPECT_EQ(copied->outside.get(), outside);
  EXPECT_EQ(copied->target.get(), copied_grandchild->GetComponent<CopyTarget>());
  EXPECT_EQ(copied->target->mark, 7);
  ASSERT_EQ(copied->links.size(), 3u);
  EXPECT_EQ(copied->links[0].at.get(), copied_grandchild) << "a reference inside a record";
  EXPECT_EQ(copied->links[0].weight, 0.25f);
  EXPECT_EQ(copied->links[1].at.get(), outside);
  EXPECT_FALSE(copied->links[2].at);
  EXPECT_EQ(copied->share, 0.75f);
  EXPECT_EQ(copied->doubled, 6) << "a value the field list builds from a local";
  // The original is untouched and its references still point at its own objects.
  EXPECT_EQ(probe->child.get(), child);
  EXPECT_EQ(probe->links[0].at.get(), grandchild);
}

TEST_F(InstantiateCopyTest, AReferenceToADestroyedObjectCopiesAsNone) {
  eng.DestroyImmediate(outside);
  GameObject* copy = eng.Instantiate(*probe_object);
  auto* copied = copy->GetComponent<CopyProbe>();
  EXPECT_FALSE(copied->outside);
  EXPECT_FALSE(copied->links[1].at);
}

TEST_F(InstantiateCopyTest, ALiveValueReadingWouldRefuseFailsAsTheJsonRoundTripDoes) {
  struct Case {
    const char* what;
    void (*spoil)(CopyProbe&);
  };
  const Case cases[] = {
      {"outside its range", [](CopyProbe& p) { p.share = 2.0f; }},
      {"not a number", [](CopyProbe& p) { p.share = std::numeric_limits<float>::quiet_NaN(); }},
      {"infinite, in a record",
       [](CopyProbe& p) { p.links[1].weight = std::numeric_limits<float>::infinity(); }},
      {"outside its range, in a record", [](CopyProbe& p) { p.links[0].weight = 5.0f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    probe->share = 0.75f;
    probe->links = {{grandchild, 0.25f}, {outside, 1.0f}};
    c.spoil(*probe);
    const std::string expected = JsonRoundTripError();
    ASSERT_FALSE(expected.empty());
    try {
      eng.Instantiate(*probe_object);
      ADD_FAILURE() << "the copy was made";
    } catch (const engine::LoadError& e) {
      EXPECT_EQ(std::string(e.what()), expected);
    }
  }
}

}  // namespace
