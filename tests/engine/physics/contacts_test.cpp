// Contact callbacks: once per collider pair, after the step, safe to destroy from, and paired
// enter and exit when one side goes away.
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, TriggerReportsEnterAndExitOnceAsABallFallsThrough) {
  auto* sensor = Box("Sensor", {0, 0}, {4, 1}, true);
  auto* sensor_log = sensor->AddComponent<ContactLog>();
  auto* ball = Ball("Ball", {0, 3}, 0.25f);
  auto* ball_log = ball->AddComponent<ContactLog>();
  Steps(120);
  EXPECT_EQ(sensor_log->Count("trigger-enter Ball"), 1);
  EXPECT_EQ(sensor_log->Count("trigger-exit Ball"), 1);
  EXPECT_GT(sensor_log->Count("trigger-stay Ball"), 0);
  EXPECT_EQ(ball_log->Count("trigger-enter Sensor"), 1);
  EXPECT_EQ(ball_log->Count("trigger-exit Sensor"), 1);
  EXPECT_EQ(ball_log->CountPrefix("enter"), 0);  // a trigger is not a collision
  // Stays come between the enter and the exit.
  auto& l = sensor_log->lines;
  EXPECT_EQ(l.front(), "trigger-enter Ball");
  EXPECT_EQ(l.back(), "trigger-exit Ball");
  EXPECT_LT(ball->transform().position().y, -1);  // it fell straight through
}

TEST_F(PhysicsTest, RollingAcrossManyChainEdgesIsOneContact) {
  // A floor with many edges along the way.
  std::vector<Vec2> outline{{-20, -2}, {20, -2}};
  for (int x = 20; x >= -20; --x) outline.push_back({static_cast<float>(x), 0});
  Outline("Floor", outline);
  auto* ball = Ball("Ball", {-15, 0.6f});
  auto* log = ball->AddComponent<ContactLog>();
  Body(ball)->SetVelocity({8, 0});
  Steps(150);
  EXPECT_GT(ball->transform().position().x, -5);
  EXPECT_EQ(log->Count("enter Floor"), 1);
  EXPECT_EQ(log->Count("exit Floor"), 0);
}

TEST_F(PhysicsTest, VelocitiesReadInAHandlerAreTheSolvedOnes) {
  Floor();
  auto* ball = Ball("Ball", {0, 3});
  auto* log = ball->AddComponent<ContactLog>();
  Vec2 seen{1e9f, 1e9f};
  log->on_enter = [&](const engine::Collision2D&) { seen = Body(ball)->velocity(); };
  Steps(80);
  ASSERT_EQ(log->Count("enter Floor"), 1);
  EXPECT_LT(std::fabs(seen.y), 1.0f);                      // the impact already absorbed
  EXPECT_GT(log->enters[0].relativeVelocity.length(), 5);  // while the impact speed is kept
}

struct DestroyCase {
  const char* name;
  bool destroy_self;
  bool immediate;
};

class DestroyInHandler : public PhysicsTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyInHandler, IsSafeAndEndsTheContactForTheSurvivor) {
  const DestroyCase c = GetParam();
  auto* floor = Floor();
  auto* floor_log = floor->AddComponent<ContactLog>();
  auto* ball = Ball("Ball", {0, 2});
  // When the first ball goes, another one lands on the floor in its place.
  if (c.destroy_self) Ball("Other", {0.2f, 4});
  auto* ball_log = ball->AddComponent<ContactLog>();
  int calls = 0;
  ball_log->on_enter = [&](const engine::Collision2D& col) {
    ++calls;
    engine::GameObject* victim = c.destroy_self ? ball : col.gameObject;
    if (c.immediate)
      eng().DestroyImmediate(victim);
    else
      eng().Destroy(victim);
  };
  Steps(200);
  EXPECT_EQ(calls, 1);
  if (c.destroy_self) {
    EXPECT_EQ(eng().Find("Ball"), nullptr);
    EXPECT_EQ(floor_log->Count("enter Ball"), 1);
    EXPECT_EQ(floor_log->Count("exit <gone:Untagged>"), 1);
    // The other ball falls onto the floor in its place.
    EXPECT_EQ(floor_log->Count("enter Other"), 1);
  } else {
    EXPECT_EQ(eng().Find("Floor"), nullptr);
    EXPECT_NE(eng().Find("Ball"), nullptr);
    EXPECT_LT(ball->transform().position().y, -5);  // the floor is gone
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DestroyInHandler,
                         ::testing::Values(DestroyCase{"OtherDeferred", false, false},
                                           DestroyCase{"OtherImmediate", false, true},
                                           DestroyCase{"SelfDeferred", true, false},
                                           DestroyCase{"SelfImmediate", true, true}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(PhysicsTest, DeactivatingOneSideSendsTheOtherAnExitAndTheGoneSideNothing) {
  auto* floor = Floor();
  auto* floor_log = floor->AddComponent<ContactLog>();
  auto* ball = Ball("Ball", {0, 0.6f});
  auto* ball_log = ball->AddComponent<ContactLog>();
  Steps(20);
  ASSERT_EQ(floor_log->Count("enter Ball"), 1);
  ball->SetActive(false);
  Steps(1);
  EXPECT_EQ(floor_log->Count("exit Ball"), 1);
  EXPECT_EQ(ball_log->CountPrefix("exit"), 0);
  size_t heard = ball_log->lines.size();
  Steps(5);
  EXPECT_EQ(ball_log->lines.size(), heard);

  ball->SetActive(true);
  Steps(5);
  EXPECT_EQ(floor_log->Count("enter Ball"), 2);
}

// Contacts go only to behaviours that override a contact hook, worked out per object's
// behaviour list: one added while a contact is under way hears the rest of it, and a body's
// behaviours hear the contacts of colliders on its children.
TEST_F(PhysicsTest, ListenersAddedLaterAndOnTheBodysObjectHearContacts) {
  auto* floor = Floor();
  auto* ball = Ball("Ball", {0, 0.6f});
  Steps(20);
  auto* late = ball->AddComponent<ContactLog>();
  Steps(2);
  EXPECT_EQ(late->Count("stay Floor"), 2) << "the ball rests on the floor";
  floor->SetActive(false);
  Steps(1);
  EXPECT_EQ(late->Count("exit Floor"), 1);

  floor->SetActive(true);
  auto* body = eng().CreateObject("Body");
  body->transform().SetPosition({5, 3, 0});
  body->AddComponent<engine::Rigidbody2D>();
  auto* body_log = body->AddComponent<ContactLog>();
  auto* part = eng().CreateObject("Part", &body->transform());
  part->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
  Steps(90);
  EXPECT_EQ(body_log->Count("enter Floor"), 1);
}

TEST_F(PhysicsTest, DisabledBehavioursStillHearContacts) {
  Floor();
  auto* ball = Ball("Ball", {0, 1});
  auto* log = ball->AddComponent<ContactLog>();
  log->SetEnabled(false);
  Steps(60);
  EXPECT_EQ(log->Count("enter Floor"), 1);
}

TEST_F(PhysicsTest, PausingABallAsKinematicDoesNotReplayItsEnter) {
  auto* sensor = Box("Catch", {0, 0}, {4, 4}, true);
  auto* catch_log = sensor->AddComponent<ContactLog>();
  Floor("Floor", -1);
  auto* ball = Ball("Ball", {0, 0});
  auto* ball_log = ball->AddComponent<ContactLog>();
  Steps(60);
  ASSERT_EQ(catch_log->Count("trigger-enter Ball"), 1);
  ASSERT_EQ(ball_log->Count("enter Floor"), 1);

  auto* rb = Body(ball);
  rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
  Steps(3);
  // The kinematic ball still overlaps the (static) catch area only through Box2D rules: a
  // kinematic body meets no static one, so those contacts really end a step later.
  EXPECT_EQ(ball_log->Count("exit Floor"), 1);
  rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
  Steps(30);
  EXPECT_EQ(ball_log->Count("enter Floor"), 2);

  // Switching there and back between two steps changes nothing.
  rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
  rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
  Steps(10);
  EXPECT_EQ(ball_log->Count("enter Floor"), 2);
  EXPECT_EQ(ball_log->Count("exit Floor"), 1);
  EXPECT_EQ(catch_log->Count("trigger-enter Ball"), 2);
}

TEST_F(PhysicsTest, AHandlerMayReshapeTheColliderItTouched) {
  auto* floor = Floor();
  auto* poly = floor->GetComponent<engine::PolygonCollider2D>();
  auto* ball = Ball("Ball", {0, 1});
  auto* log = ball->AddComponent<ContactLog>();
  log->on_enter = [&](const engine::Collision2D&) {
    if (log->Count("enter Floor") > 1) return;
    // Dig a hole under the ball, as a cut does.
    poly->SetPoints({{-20, -2}, {20, -2}, {20, 0}, {1, 0}, {1, -1}, {-1, -1}, {-1, 0}, {-20, 0}});
  };
  Steps(100);
  EXPECT_NEAR(ball->transform().position().y, -0.5f, 0.05f);
  EXPECT_EQ(log->Count("enter Floor"), 2);
  EXPECT_EQ(log->Count("exit Floor"), 1);
}

}  // namespace
}  // namespace physics_test
