// Sweeps, overlaps and rays, with layer masks.
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

class QueryTest : public PhysicsTest {
 protected:
  QueryTest() {
    // Three soil boxes along x on layer 8 and one stone on layer 9 between them.
    for (int i = 0; i < 3; ++i)
      Box("Soil" + std::to_string(i), {4.0f + 4 * i, 0}, {2, 2})->SetLayer(8);
    Box("Stone", {6, 0}, {1, 1})->SetLayer(9);
  }
  static std::vector<std::string> Names(const std::vector<engine::RaycastHit2D>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.collider->gameObject().name());
    return out;
  }
  static std::vector<std::string> Names(const std::vector<engine::Collider2D*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs) out.push_back(c->gameObject().name());
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(QueryTest, SweepReturnsHitsInOrderAlongTheSweep) {
  // From the far end backwards, so the broad phase order cannot pass for sweep order.
  auto hits = physics().CircleCastAll({20, 0}, 0.5f, {-1, 0}, 20);
  EXPECT_EQ(Names(hits), (std::vector<std::string>{"Soil2", "Soil1", "Stone", "Soil0"}));
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_NEAR(hits[0].distance, 20 - 13 - 0.5f, 0.02f);  // touches Soil2's right face at x 13
  EXPECT_NEAR(hits[0].point.x, 13, 0.02f);
  EXPECT_NEAR(hits[0].normal.x, 1, 1e-3);
  for (size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].fraction, hits[i].fraction);

  auto soil = physics().CircleCastAll({20, 0}, 0.5f, {-1, 0}, 20, 1 << 8);
  EXPECT_EQ(Names(soil), (std::vector<std::string>{"Soil2", "Soil1", "Soil0"}));
  // Too short to reach anything, or aimed away.
  EXPECT_TRUE(physics().CircleCastAll({20, 0}, 0.5f, {-1, 0}, 6).empty());
  EXPECT_TRUE(physics().CircleCastAll({20, 0}, 0.5f, {1, 0}, 50).empty());
}

TEST_F(QueryTest, ZeroSweepAndOverlapsFindWhatTheShapeCovers) {
  auto still = physics().CircleCastAll({5, 0}, 1.5f, {0, 0}, 0);
  std::vector<std::string> names = Names(still);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Soil0", "Stone"}));
  for (auto& h : still) EXPECT_EQ(h.fraction, 0);
  EXPECT_EQ(Names(physics().OverlapCircleAll({5, 0}, 1.5f)),
            (std::vector<std::string>{"Soil0", "Stone"}));
  EXPECT_EQ(Names(physics().OverlapCircleAll({5, 0}, 1.5f, 1 << 8)),
            (std::vector<std::string>{"Soil0"}));
  // A thin box along x reaches every piece; turned by 90 degrees only the one it sits on.
  EXPECT_EQ(Names(physics().OverlapBoxAll({8, 0}, {12, 0.2f}, 0)).size(), 4u);
  EXPECT_EQ(Names(physics().OverlapBoxAll({8, 0}, {12, 0.2f}, 90)),
            (std::vector<std::string>{"Soil1"}));
  EXPECT_TRUE(physics().OverlapCircleAll({0, 10}, 1).empty());
}

TEST_F(QueryTest, QueriesFindChainOutlinesFromInside) {
  // A static outline is a hollow chain to Box2D; a small cutter well inside it still hits it.
  Outline("Cell", {{-10, 10}, {-6, 10}, {-6, 14}, {-10, 14}})->SetLayer(8);
  EXPECT_EQ(Names(physics().OverlapCircleAll({-8, 12}, 0.5f, 1 << 8)),
            (std::vector<std::string>{"Cell"}));
  EXPECT_EQ(Names(physics().OverlapBoxAll({-8, 12}, {1, 1}, 30, 1 << 8)),
            (std::vector<std::string>{"Cell"}));
  auto hits = physics().CircleCastAll({-8, 12}, 0.5f, {1, 0}, 1, 1 << 8);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].fraction, 0);
  EXPECT_TRUE(physics().OverlapCircleAll({-12, 12}, 0.5f, 1 << 8).empty());
}

TEST_F(QueryTest, RayStopsAtTheFirstColliderInTheMask) {
  auto hit = physics().Raycast({0, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject().name(), "Soil0");
  EXPECT_NEAR(hit.distance, 3, 1e-3);
  auto past = physics().Raycast({5.2f, 0}, {1, 0}, 100, 1 << 8);
  ASSERT_TRUE(past);
  EXPECT_EQ(past.collider->gameObject().name(), "Soil1");
  EXPECT_FALSE(physics().Raycast({0, 0}, {0, 1}));
  EXPECT_FALSE(physics().Raycast({0, 0}, {1, 0}, 100, 1 << 3));
}

}  // namespace
}  // namespace physics_test
