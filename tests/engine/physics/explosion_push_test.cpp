// The blast push: direction, fall-off within 1 unit, the upward modifier and the centre itself.
#include "engine/physics/explosion_push.h"

#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

struct PushCase {
  const char* name;
  Vec2 body;
  float upwards;
  Vec2 expected;
};

class ExplosionPushCases : public ::testing::TestWithParam<PushCase> {};

TEST_P(ExplosionPushCases, GivesThePushOfTheFormula) {
  const PushCase c = GetParam();
  Vec2 push = engine::ExplosionPush(c.body, 500, {0, 0}, c.upwards);
  EXPECT_NEAR(push.x, c.expected.x, 1e-3f);
  EXPECT_NEAR(push.y, c.expected.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExplosionPushCases,
    ::testing::Values(
        // Half way out along x: half the force, straight away from the centre.
        PushCase{"Sideways", {0.5f, 0}, 0, {250, 0}},
        // With a modifier the direction tilts up before it is normalised.
        PushCase{"Tilted", {0.5f, 0}, 0.5f, {250 * 0.70710678f, 250 * 0.70710678f}},
        // At the centre with a modifier (the bombs' own use): full force, straight up.
        PushCase{"CentreUp", {0, 0}, 3, {0, 500}},
        // At the centre without one there is no direction: no push instead of NaN.
        PushCase{"CentreFlat", {0, 0}, 0, {0, 0}},
        // One unit away or more: nothing, whatever the blast radius.
        PushCase{"OutOfReach", {0, 1.5f}, 0, {0, 0}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(PhysicsTest, ExplosionPushMovesTheBodyInTheGivenMode) {
  auto* ball = Ball("Ball", {0, 0});
  auto* rb = Body(ball);
  rb->SetGravityScale(0);
  engine::ApplyExplosionPush(*rb, 3, {0, 0}, 3, engine::ForceMode2D::Impulse);
  EXPECT_NEAR(rb->velocity().y, 3, 1e-5f);  // mass 1
  engine::ApplyExplosionPush(*rb, 50, {0, 0}, 0, engine::ForceMode2D::Force);
  Steps(1);
  EXPECT_TRUE(rb->velocity().finite());
}

}  // namespace
}  // namespace physics_test
