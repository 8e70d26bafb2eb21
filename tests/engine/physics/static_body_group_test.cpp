// Static colliders in a body group share one static body: the body lives as long as some collider
// of the group has shapes on it, recut outlines keep their unchanged fixtures on it as they do on a
// body of their own, and what rests on grouped outlines rests and falls as on any other.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "tests/engine/physics/physics_fixture.h"

namespace static_body_group_test {
namespace {

using engine::Vec2;
using physics_test::PhysicsTest;

std::vector<Vec2> Square(float x, float y, float side) {
  return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}

// A long wavy top over [x, x + width], so the outline is laid as several stretches.
std::vector<Vec2> WavySlab(float x, float width) {
  std::vector<Vec2> pts{{x, -2}, {x + width, -2}};
  for (int i = 0; i <= 60; ++i) {
    const float px = x + width - width * static_cast<float>(i) / 60.0f;
    pts.push_back({px, 0.05f * std::sin(px * 3.0f)});
  }
  return pts;
}

// Each fixture with its chain's vertices: Box2D may hand a new fixture the memory of one just
// destroyed, so a kept fixture is one whose pointer and vertices are both unchanged.
std::vector<std::pair<b2Fixture*, std::vector<float>>> Chains(const engine::Collider2D& c) {
  std::vector<std::pair<b2Fixture*, std::vector<float>>> out;
  for (b2Fixture* f : c.fixtures()) {
    const auto* chain = static_cast<const b2ChainShape*>(f->GetShape());
    std::vector<float> v;
    for (int32 i = 0; i < chain->m_count; ++i)
      v.insert(v.end(), {chain->m_vertices[i].x, chain->m_vertices[i].y});
    out.emplace_back(f, std::move(v));
  }
  return out;
}

engine::PolygonCollider2D* Grouped(engine::GameObject* o, int64_t group) {
  auto* c = o->GetComponent<engine::PolygonCollider2D>();
  c->SetStaticBodyGroup(group);
  return c;
}

TEST_F(PhysicsTest, GroupedOutlinesShareOneBodyThatGoesWithTheirLast) {
  const int bodiesBefore = physics().world().GetBodyCount();
  auto* a = Grouped(Outline("A", Square(0, 0, 1)), 5);
  auto* b = Grouped(Outline("B", Square(1, 0, 1)), 5);
  auto* c = Grouped(Outline("C", Square(2, 0, 1)), 6);
  auto* own = Outline("Own", Square(3, 0, 1))->GetComponent<engine::PolygonCollider2D>();
  ASSERT_TRUE(a->built() && b->built() && c->built() && own->built());
  EXPECT_EQ(a->body(), b->body());
  EXPECT_NE(a->body(), c->body());
  EXPECT_NE(own->body(), a->body());
  EXPECT_NE(own->body(), c->body());
  EXPECT_EQ(physics().world().GetBodyCount(), bodiesBefore + 3);
  EXPECT_EQ(a->body()->GetFixtureList()->GetNext()->GetNext(), nullptr) << "A's and B's loops";

  a->gameObject().SetActive(false);
  EXPECT_TRUE(b->built());
  EXPECT_EQ(physics().world().GetBodyCount(), bodiesBefore + 3) << "B still stands on it";
  eng().DestroyImmediate(&b->gameObject());
  EXPECT_EQ(physics().world().GetBodyCount(), bodiesBefore + 2);

  // Leaving the group moves the shapes onto a body of its own; rejoining finds the group anew.
  c->SetStaticBodyGroup(-1);
  EXPECT_TRUE(c->built());
  EXPECT_EQ(physics().world().GetBodyCount(), bodiesBefore + 2);
  a->gameObject().SetActive(true);
  c->SetStaticBodyGroup(5);
  EXPECT_EQ(a->body(), c->body());
  EXPECT_EQ(physics().world().GetBodyCount(), bodiesBefore + 2);
}

TEST_F(PhysicsTest, ARecutGroupedOutlineKeepsItsUnchangedStretches) {
  auto* neighbour = Grouped(Outline("Neighbour", Square(-3, -2, 1)), 1);
  auto* slab = Grouped(Outline("Slab", WavySlab(-2, 8)), 1);
  ASSERT_GT(slab->shapeCount(), 2);
  const auto before = Chains(*slab);

  std::vector<Vec2> pts = WavySlab(-2, 8);
  pts[pts.size() / 2].y -= 0.5f;  // a notch in the middle of the top
  slab->SetPaths({pts});
  int kept = 0;
  for (const auto& chain : Chains(*slab))
    kept += std::find(before.begin(), before.end(), chain) != before.end();
  EXPECT_GT(kept, 0) << "the stretches far from the notch stay";
  EXPECT_LT(kept, static_cast<int>(slab->fixtures().size()));
  EXPECT_EQ(slab->body(), neighbour->body());
}

TEST_F(PhysicsTest, BallsRestOnGroupedOutlinesAndFallThroughWhatIsCut) {
  auto* left = Grouped(Outline("Left", {{-4, -2}, {0, -2}, {0, 0}, {-4, 0}}), 2);
  Grouped(Outline("Right", {{0, -2}, {4, -2}, {4, 0}, {0, 0}}), 2);
  auto* ball = Ball("Ball", {-2, 1});
  auto* log = ball->AddComponent<physics_test::ContactLog>();
  Steps(80);
  EXPECT_EQ(log->Count("enter Left"), 1);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.1f);

  // The slab under the ball is cut away: it falls to the floor below.
  Floor("Floor", -5);
  left->SetPaths({Square(-4, -2, 0.5f)});
  Steps(100);
  EXPECT_NEAR(ball->transform().position().y, -4.5f, 0.05f);
  EXPECT_EQ(log->Count("exit Left"), 1);
}

TEST_F(PhysicsTest, AMovedGroupedOutlineIsLaidWhereItsObjectIsWhenRecut) {
  auto* o = Outline("Piece", Square(0, 0, 1));
  auto* c = Grouped(o, 3);
  o->transform().SetPosition({10, 0, 0});
  c->SetPaths({Square(0, 0, 1)});
  b2AABB box = c->fixtures().front()->GetAABB(0);
  for (int32 i = 1; i < c->fixtures().front()->GetShape()->GetChildCount(); ++i)
    box.Combine(c->fixtures().front()->GetAABB(i));
  EXPECT_NEAR(box.GetCenter().x, 10.5f, 0.2f);
}

}  // namespace
}  // namespace static_body_group_test
