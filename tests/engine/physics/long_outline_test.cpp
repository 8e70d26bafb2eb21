// Long static outlines are laid as open chains: together their edges must be exactly the loop's
// edges with the loop's neighbours as ghosts, and re-setting the outline must keep the chains it
// did not change, with their contacts.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include <fmt/format.h>

#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using Edge = std::array<float, 8>;  // ghost before, the edge's two ends, ghost after

Edge EdgeOf(b2Vec2 v0, b2Vec2 v1, b2Vec2 v2, b2Vec2 v3) {
  return {v0.x, v0.y, v1.x, v1.y, v2.x, v2.y, v3.x, v3.y};
}

// Every child edge of the collider's chains, as Box2D collides with it.
std::vector<Edge> ChainEdges(const engine::PolygonCollider2D& poly) {
  std::vector<Edge> edges;
  for (b2Fixture* f : poly.fixtures()) {
    EXPECT_EQ(f->GetType(), b2Shape::e_chain);
    const auto* chain = static_cast<const b2ChainShape*>(f->GetShape());
    for (int32 i = 0; i < chain->GetChildCount(); ++i) {
      b2EdgeShape e;
      chain->GetChildEdge(&e, i);
      EXPECT_TRUE(e.m_oneSided);
      edges.push_back(EdgeOf(e.m_vertex0, e.m_vertex1, e.m_vertex2, e.m_vertex3));
    }
  }
  std::sort(edges.begin(), edges.end());
  return edges;
}

// The edges of the closed loop through `loop`, each with its neighbours.
std::vector<Edge> LoopEdges(const std::vector<b2Vec2>& loop) {
  const size_t n = loop.size();
  std::vector<Edge> edges;
  for (size_t i = 0; i < n; ++i)
    edges.push_back(EdgeOf(loop[(i + n - 1) % n], loop[i], loop[(i + 1) % n], loop[(i + 2) % n]));
  std::sort(edges.begin(), edges.end());
  return edges;
}

// A bumpy ring of n points around (0, 0), counter-clockwise, the top flattened to y = 5 so a
// ball can rest there.
std::vector<Vec2> Ring(int n) {
  std::vector<Vec2> pts;
  for (int i = 0; i < n; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    const float r = 6.0f + ((i % 3 == 0) ? 0.25f : 0.0f);
    pts.push_back({r * std::cos(a), std::min(5.0f, r * std::sin(a))});
  }
  // The flattened top leaves collinear points; keep one at each end of the flat.
  std::vector<Vec2> out;
  for (size_t i = 0; i < pts.size(); ++i) {
    const Vec2 prev = pts[(i + pts.size() - 1) % pts.size()];
    const Vec2 next = pts[(i + 1) % pts.size()];
    if (pts[i].y == 5.0f && prev.y == 5.0f && next.y == 5.0f) continue;
    out.push_back(pts[i]);
  }
  return out;
}

// Each fixture with the edges it holds. A fixture Box2D made anew may sit where a destroyed one
// was, so a fixture counts as kept only when its address and its edges are both unchanged.
std::map<b2Fixture*, std::vector<Edge>> FixtureEdges(const engine::PolygonCollider2D& poly) {
  std::map<b2Fixture*, std::vector<Edge>> out;
  for (b2Fixture* f : poly.fixtures()) {
    const auto* chain = static_cast<const b2ChainShape*>(f->GetShape());
    for (int32 i = 0; i < chain->GetChildCount(); ++i) {
      b2EdgeShape e;
      chain->GetChildEdge(&e, i);
      out[f].push_back(EdgeOf(e.m_vertex0, e.m_vertex1, e.m_vertex2, e.m_vertex3));
    }
  }
  return out;
}

struct ReshapeCase {
  const char* name;
  // Makes the new outline from the old one.
  std::function<std::vector<Vec2>(std::vector<Vec2>)> change;
  bool allKept;  // every fixture survives
};

class LongOutlineReshape : public PhysicsTest, public ::testing::WithParamInterface<ReshapeCase> {};

TEST_P(LongOutlineReshape, EdgesMatchTheLoopAndUnchangedStretchesKeepTheirFixtures) {
  auto* o = Outline("Cell", Ring(120));
  auto* poly = o->GetComponent<engine::PolygonCollider2D>();
  ASSERT_EQ(poly->loopCount(), 1u);
  ASSERT_GT(poly->shapeCount(), 2);  // laid in stretches, not as one loop
  EXPECT_EQ(ChainEdges(*poly), LoopEdges(poly->loops()[0]));
  const auto before = FixtureEdges(*poly);

  poly->SetPaths({GetParam().change(Ring(120))});
  ASSERT_EQ(poly->loopCount(), 1u);
  EXPECT_EQ(ChainEdges(*poly), LoopEdges(poly->loops()[0]));
  const auto after = FixtureEdges(*poly);
  size_t kept = 0;
  for (const auto& [f, edges] : after) {
    const auto it = before.find(f);
    kept += it != before.end() && it->second == edges;
  }
  int onBody = 0;
  for (b2Fixture* f = poly->body()->GetFixtureList(); f; f = f->GetNext()) ++onBody;
  EXPECT_EQ(onBody, poly->shapeCount());  // the replaced ones are gone from the body
  if (GetParam().allKept) {
    EXPECT_EQ(kept, before.size());
    EXPECT_EQ(after.size(), before.size());
  } else {
    EXPECT_GT(kept, before.size() / 2);
    EXPECT_LT(kept, before.size());
  }
  Steps(2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LongOutlineReshape,
    ::testing::Values(ReshapeCase{"Same", [](std::vector<Vec2> p) { return p; }, true},
                      // Clipper hands a cut outline back from any of its points.
                      ReshapeCase{"StartsElsewhere",
                                  [](std::vector<Vec2> p) {
                                    std::rotate(p.begin(), p.begin() + 37, p.end());
                                    return p;
                                  },
                                  true},
                      ReshapeCase{"NotchCut",
                                  [](std::vector<Vec2> p) {
                                    // A notch pushed into the outline near its right-hand side.
                                    p[3] = p[3] * 0.8f;
                                    p[4] = p[4] * 0.8f;
                                    p.insert(p.begin() + 4, p[3] * 0.95f + p[4] * 0.05f);
                                    return p;
                                  },
                                  false}),
    [](const auto& c) { return std::string(c.param.name); });

// Which vertices end stretches depends on their coordinates, so outlines of many sizes and
// places meet every case: many ends, one, none (then the lowest vertex starts the only run), and
// runs longer than a stretch.
TEST_F(PhysicsTest, LongOutlinesOfAnySizeCollideEdgeForEdgeAsTheirLoop) {
  for (int n = 17; n <= 70; ++n) {
    for (float dx : {0.0f, 0.37f, 5.11f}) {
      SCOPED_TRACE(fmt::format("{} points moved by {}", n, dx));
      std::vector<Vec2> pts = Ring(n);
      for (Vec2& p : pts) p.x += dx;
      auto* o = Outline("Cell", pts);
      auto* poly = o->GetComponent<engine::PolygonCollider2D>();
      ASSERT_EQ(poly->loopCount(), 1u);
      EXPECT_EQ(ChainEdges(*poly), LoopEdges(poly->loops()[0]));
      // Outlines short enough to be one loop are rebuilt; stretches are kept.
      const bool stretched =
          poly->loops()[0].size() > static_cast<size_t>(engine::PolygonCollider2D::kStretchEdges);
      const auto before = FixtureEdges(*poly);
      std::rotate(pts.begin(), pts.begin() + n / 3, pts.end());
      poly->SetPaths({pts});
      EXPECT_EQ(ChainEdges(*poly), LoopEdges(poly->loops()[0]));
      if (stretched) {
        EXPECT_EQ(FixtureEdges(*poly), before);
      }
      eng().DestroyImmediate(o);
    }
  }
}

TEST_F(PhysicsTest, ABallRestingOnALongOutlineKeepsItsContactWhenAnotherStretchIsRecut) {
  auto* ground = Outline("Ground", Ring(120));
  auto* poly = ground->GetComponent<engine::PolygonCollider2D>();
  auto* ball = Ball("Ball", {0, 5.6f});
  auto* log = ball->AddComponent<ContactLog>();
  Steps(100);
  ASSERT_EQ(log->Count("enter Ground"), 1);
  const float restY = ball->transform().position().y;
  EXPECT_NEAR(restY, 5.5f, 0.02f);

  // Re-cut the underside, far from the ball, many times over.
  std::vector<Vec2> pts = Ring(120);
  const size_t bottom = pts.size() * 3 / 4;
  for (int i = 0; i < 20; ++i) {
    pts[bottom] = pts[bottom] * (i % 2 == 0 ? 0.9f : 1.0f / 0.9f);
    poly->SetPaths({pts});
    Steps(1);
  }
  EXPECT_EQ(log->Count("enter Ground"), 1);
  EXPECT_EQ(log->Count("exit Ground"), 0);
  EXPECT_NEAR(ball->transform().position().y, restY, 0.01f);

  // Cut away the ground under the ball: it falls onto the new floor of the notch.
  std::vector<Vec2> notched;
  for (Vec2 p : pts) {
    if (p.y == 5.0f && p.x < 0) {
      // The top runs from right to left.
      notched.push_back({1, 5});
      notched.push_back({1, 3});
      notched.push_back({-1, 3});
      notched.push_back({-1, 5});
    }
    notched.push_back(p);
  }
  poly->SetPaths({notched});
  Steps(100);
  EXPECT_NEAR(ball->transform().position().y, 3.5f, 0.05f);
}

TEST_F(PhysicsTest, ALongOutlineFollowsItsObjectsScaleWhenRecut) {
  auto* o = Outline("Cell", Ring(120));
  auto* poly = o->GetComponent<engine::PolygonCollider2D>();
  o->transform().SetLocalScale({2, 2, 1});
  poly->SetPaths({Ring(120)});
  ASSERT_EQ(poly->loopCount(), 1u);
  float top = -1e9f;
  for (b2Vec2 v : poly->loops()[0]) top = std::max(top, v.y);
  EXPECT_FLOAT_EQ(top, 10.0f);
  EXPECT_EQ(ChainEdges(*poly), LoopEdges(poly->loops()[0]));
}

}  // namespace
}  // namespace physics_test
