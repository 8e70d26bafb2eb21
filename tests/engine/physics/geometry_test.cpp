// Geometry on its way to Box2D: bad outlines are refused before Box2D sees them, concave ones
// are split into valid convex pieces, and rebuilding shapes does not pile up fixtures.
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/physics/physics_geometry.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

namespace pg = engine::physics_geometry;

// Keeps order and repeated points as they are, since winding and duplicates are what the cleaning
// tests feed in.
std::vector<b2Vec2> B2(const std::vector<Vec2>& in) {
  std::vector<b2Vec2> out;
  for (Vec2 v : in) out.emplace_back(v.x, v.y);
  return out;
}

// The areas are signed, so a clockwise piece lowers the sum. Gaps lower it too and overlaps raise
// it, which makes it a cheap check against the area of the outline.
float PiecesArea(const std::vector<pg::ConvexPiece>& pieces) {
  float sum = 0;
  for (auto& p : pieces) sum += pg::SignedArea(p.v, p.count);
  return sum;
}

// The name serves both as the object's name, which the log line must contain, and as the test's
// suffix. It therefore has to be unique and made of letters and digits.
struct BadOutline {
  const char* name;
  std::vector<Vec2> points;
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

class RefusedOutline : public PhysicsTest, public ::testing::WithParamInterface<BadOutline> {};

TEST_P(RefusedOutline, NeverReachesBox2D) {
  // A dynamic outline is split into polygons while a static one is kept as a single fixture, so
  // the refusal is checked for both.
  for (bool dynamic : {false, true}) {
    // A new capture for each round, so the second collider has to log its own refusal.
    engine::LogCapture log;
    auto* o = eng().CreateObject(GetParam().name);
    if (dynamic) o->AddComponent<engine::Rigidbody2D>();
    auto* poly = o->AddComponent<engine::PolygonCollider2D>();
    poly->SetPoints(GetParam().points);
    EXPECT_EQ(poly->shapeCount(), 0) << (dynamic ? "dynamic" : "static");
    // In particular no 2 x 2 stand-in box: the body has no fixture at all.
    EXPECT_EQ(poly->body()->GetFixtureList(), nullptr);
    EXPECT_TRUE(log.Contains(std::string(GetParam().name) + ": PolygonCollider2D.points"));
    // The world must also step with a body that has no shape.
    Steps(2);
  }
}

// Several of these have three points or more and fail only after cleaning. Duplicates comes down
// to two places, since 1.001 welds to 1, and TinyTriangle has legs of 0.004, shorter than Box2D's
// linear slop of 0.005.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedOutline,
    ::testing::Values(BadOutline{"TwoPoints", {{0, 0}, {1, 0}}},
                      BadOutline{"Duplicates", {{0, 0}, {0, 0}, {1, 1}, {1, 1.001f}, {1, 1}}},
                      BadOutline{"Collinear", {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {1.5f, 1.5f}}},
                      BadOutline{"TinyTriangle", {{0, 0}, {0.004f, 0}, {0, 0.004f}}},
                      BadOutline{"Huge", {{0, 0}, {1e30f, 0}, {0, 1e30f}}},
                      BadOutline{"NaN", {{0, 0}, {1, 0}, {kNaN, 1}}},
                      BadOutline{"Infinite", {{0, 0}, {kInf, 0}, {0, 1}}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(PhysicsGeometry, CleaningWeldsNearPointsDropsStraightCornersAndWindsCounterClockwise) {
  std::vector<b2Vec2> out;
  std::string why;
  // Clockwise square with a duplicated corner, a near-duplicate and a point mid-edge.
  ASSERT_TRUE(pg::CleanClosedOutline(
      B2({{0, 0}, {0, 2}, {0, 2}, {2, 2.001f}, {2, 2}, {2, 1}, {2, 0}, {0.001f, 0}}), out, &why))
      << why;
  // Eight points go in. The repeated 0,2, one of the pair near 2,2 and the point at 0.001,0 are
  // welded away, and 2,1 lies on a straight edge, which leaves the four corners.
  ASSERT_EQ(out.size(), 4u);
  // A positive area means counter-clockwise; the input would give about -4. The slack below 4
  // allows for corners shifted slightly by welding.
  EXPECT_GT(pg::SignedArea(out.data(), 4), 3.9f);
  // The index wraps, so the closing edge from the last point to the first is measured too.
  for (size_t i = 0; i < out.size(); ++i)
    EXPECT_GE(b2Distance(out[i], out[(i + 1) % out.size()]), b2_linearSlop);
  // A zero-width spike sticking out of an edge goes too.
  ASSERT_TRUE(pg::CleanClosedOutline(B2({{0, 0}, {2, 0}, {2, 1}, {3, 1}, {2, 1}, {2, 2}, {0, 2}}),
                                     out, &why));
  // Dropping the tip at 3,1 leaves 2,1 twice on a straight edge. Both go as well, so seven points
  // become four.
  EXPECT_EQ(out.size(), 4u);
}

TEST(PhysicsGeometry, ConcaveOutlineSplitsIntoValidConvexPiecesCoveringIt) {
  // A comb with 6 teeth: 28 vertices, deeply concave.
  std::vector<Vec2> comb{{0, 0}, {13, 0}};
  // Goes from right to left to keep the outline counter-clockwise. For t = 6 it adds the top from
  // 13,3 to 12,3 and the gap floor from 12,1 to 11,1. The last round adds no gap, since the
  // outline closes down the left side.
  for (int t = 6; t >= 0; --t) {
    float x = 2.0f * t;
    comb.push_back({x + 1, 3});
    comb.push_back({x, 3});
    if (t > 0) {
      comb.push_back({x, 1});
      comb.push_back({x - 1, 1});
    }
  }
  std::vector<b2Vec2> clean;
  ASSERT_TRUE(pg::CleanClosedOutline(B2(comb), clean, nullptr));
  // The base gives 13 x 1 and the seven parts above it 1 x 2 each, so this is about 27.
  float area = pg::SignedArea(clean.data(), static_cast<int>(clean.size()));
  std::vector<pg::ConvexPiece> pieces;
  pg::ConvexPieces(clean, pieces);
  ASSERT_FALSE(pieces.empty());
  for (auto& p : pieces) {
    EXPECT_LE(p.count, b2_maxPolygonVertices);
    EXPECT_TRUE(pg::IsValidConvexPiece(p));
    b2PolygonShape shape;
    EXPECT_TRUE(pg::MakePolygonShape(p, shape));
  }
  // Validity alone would not notice a missing or doubled piece; the total area does.
  EXPECT_NEAR(PiecesArea(pieces), area, 1e-3f);
  // A convex octagon stays one piece; a convex 12-gon needs two.
  std::vector<Vec2> ring;
  // Eight corners just fit b2_maxPolygonVertices. Cutting the 12-gon once repeats two corners, and
  // the resulting 14 fit into two pieces.
  for (int n : {8, 12}) {
    ring.clear();
    for (int i = 0; i < n; ++i)
      ring.push_back({std::cos(6.2831853f * i / n), std::sin(6.2831853f * i / n)});
    ASSERT_TRUE(pg::CleanClosedOutline(B2(ring), clean, nullptr));
    // The same vectors are used in both rounds, so the call has to replace the old pieces; adding
    // to them would spoil the count.
    pg::ConvexPieces(clean, pieces);
    EXPECT_EQ(pieces.size(), n == 8 ? 1u : 2u) << n;
  }
}

TEST(PhysicsGeometry, SliversAreDroppedFromPieces) {
  pg::ConvexPiece sliver;
  sliver.count = 3;
  sliver.v[0] = {0, 0};
  sliver.v[1] = {10, 0};
  // Ten units long but only 0.002 high, well under the linear slop.
  sliver.v[2] = {5, 0.002f};
  EXPECT_FALSE(pg::IsValidConvexPiece(sliver));
  b2PolygonShape shape;
  // Filled with a known box first, so that a refused piece can be seen to leave the shape
  // untouched.
  shape.SetAsBox(0.5f, 0.5f);
  EXPECT_FALSE(pg::MakePolygonShape(sliver, shape));
  EXPECT_FLOAT_EQ(shape.m_vertices[0].x, -0.5f);  // left as it was
}

TEST_F(PhysicsTest, DynamicConcavePolygonIsSolidConvexPieces) {
  Floor();
  auto* o = eng().CreateObject("L");
  o->transform().SetPosition({0, 3, 0});
  o->AddComponent<engine::Rigidbody2D>();
  auto* poly = o->AddComponent<engine::PolygonCollider2D>();
  // An L with its origin at the outer corner. The inner corner at 0.5,0.5 bends inwards, so one
  // convex piece cannot cover it.
  poly->SetPoints({{0, 0}, {2, 0}, {2, 0.5f}, {0.5f, 0.5f}, {0.5f, 2}, {0, 2}});
  ASSERT_GE(poly->shapeCount(), 2);
  for (b2Fixture* f : poly->fixtures()) EXPECT_EQ(f->GetType(), b2Shape::e_polygon);
  Steps(150);
  // The origin is on the underside of the foot, so an L standing upright on the floor has its y at
  // the floor's surface.
  EXPECT_NEAR(o->transform().position().y, 0, 0.05f);  // lands on its foot
}

TEST_F(PhysicsTest, RecuttingAnOutlineReplacesItsFixturesInsteadOfAddingMore) {
  auto* cell = Outline("Cell", {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  auto* poly = cell->GetComponent<engine::PolygonCollider2D>();
  // Taken before the first cut, to compare with the collider's body after the last one.
  b2Body* body = poly->body();
  int bodies = physics().world().GetBodyCount();
  for (int i = 0; i < 200; ++i) {
    // Moves the notch a little each round, from 2,2 towards 2.99,2.99, so each cut differs from
    // the one before.
    float d = 0.01f * (i % 100);
    poly->SetPoints({{0, 0}, {4, 0}, {4, 4}, {2 + d, 4}, {2, 2 + d}, {1, 4}, {0, 4}});
    Steps(1);
  }
  EXPECT_EQ(poly->body(), body);  // the body is kept; only the shape changes
  EXPECT_EQ(physics().world().GetBodyCount(), bodies);
  int fixtures = 0;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ++fixtures;
  // One fixture left behind by each cut would add up to about 200 here.
  EXPECT_EQ(fixtures, 1);
  eng().DestroyImmediate(cell);
  // Exactly one body goes, and at once: no step is run between the destroy and the count.
  EXPECT_EQ(physics().world().GetBodyCount(), bodies - 1);
}

}  // namespace
}  // namespace physics_test
