// Bodies in the world: falling and landing, transforms following bodies and teleporting them,
// activation, the layer matrix, hinges, scene fields and replays.
#include <cstring>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/physics/hinge_joint2d.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using engine::Rigidbody2D;

TEST_F(PhysicsTest, BallFallsAndComesToRestOnAStaticConcaveOutline) {
  // A U-shaped trough: concave, so it can only be a chain loop.
  Outline("Trough", {{-6, -2}, {6, -2}, {6, 3}, {4, 3}, {4, 0}, {-4, 0}, {-4, 3}, {-6, 3}});
  auto* ball = Ball("Ball", {0, 6});
  auto* log = ball->AddComponent<ContactLog>();
  EXPECT_EQ(physics().gravity(), (Vec2{0, -9.81f}));

  Steps(150);
  Vec3 p = ball->transform().position();
  EXPECT_NEAR(p.x, 0, 1e-3);
  EXPECT_NEAR(p.y, 0.5f, 0.02f);  // resting on the trough floor (y 0) with radius 0.5
  EXPECT_LT(Body(ball)->velocity().length(), 0.05f);
  ASSERT_EQ(log->Count("enter Trough"), 1);
  EXPECT_EQ(log->CountPrefix("exit"), 0);

  // The enter carries the impact: falling from 6 to 0.5 is about sqrt(2 g 5.5) = 10.4 per s.
  const engine::Collision2D& hit = log->enters[0];
  EXPECT_NEAR(hit.relativeVelocity.length(), 10.4f, 0.5f);
  EXPECT_GT(hit.relativeVelocity.y, 0);  // the trough moves up towards the ball
  ASSERT_GE(hit.contactCount, 1);
  EXPECT_NEAR(hit.contacts[0].point.y, 0, 0.2f);
  EXPECT_NEAR(hit.contacts[0].normal.y, 1, 1e-3);  // from the trough towards the ball
  EXPECT_EQ(hit.otherCollider, ball->GetComponent<engine::CircleCollider2D>());
  EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(PhysicsTest, OutlinesFaceOutwardWhicheverWayTheyAreWound) {
  // Clockwise input: still solid from outside.
  Outline("Cw", {{-5, 0}, {-5, -1}, {5, -1}, {5, 0}});
  auto* ball = Ball("Ball", {0, 3});
  Steps(120);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, TransformFollowsTheBodyAndMovingTheTransformTeleportsIt) {
  auto* parent = eng().CreateObject("Balls");
  parent->transform().SetPosition({100, 0, 5});
  auto* ball = Ball("Ball", {100, 10});
  ball->transform().SetParent(&parent->transform());
  auto* rb = Body(ball);
  Steps(10);
  EXPECT_LT(ball->transform().position().y, 10);
  EXPECT_FLOAT_EQ(ball->transform().position().y, rb->position().y);
  EXPECT_FLOAT_EQ(ball->transform().position().z, 0);  // z is the transform's own

  ball->transform().SetPosition({-3, 40, 0});
  Steps(1);
  EXPECT_NEAR(rb->position().x, -3, 1e-4);
  EXPECT_NEAR(rb->position().y, 40, 0.1f);

  rb->SetAngularVelocity(90);
  Steps(50);
  EXPECT_NEAR(rb->angularVelocity(), 90 * std::pow(1 - 0.02f * 0.05f, 50.0f), 1.0f);
  EXPECT_NEAR(ball->transform().eulerAngles().z, std::fmod(rb->rotation() + 360, 360), 0.01f);
}

TEST_F(PhysicsTest, DeactivatingAnObjectTakesItsBodyOutOfTheWorld) {
  Floor();
  auto* ball = Ball("Ball", {0, 3});
  auto* rb = Body(ball);
  rb->SetVelocity({2, 0});
  ball->SetActive(false);
  EXPECT_FALSE(rb->body()->IsEnabled());
  Steps(30);
  EXPECT_EQ(ball->transform().position(), (Vec3{0, 3, 0}));

  // Moved while inactive, it comes back where it was put, with its velocity.
  ball->transform().SetPosition({5, 3, 0});
  ball->SetActive(true);
  EXPECT_TRUE(rb->body()->IsEnabled());
  EXPECT_NEAR(rb->position().x, 5, 1e-5);
  EXPECT_NEAR(rb->velocity().x, 2, 1e-5);
  Steps(1);
  EXPECT_GT(ball->transform().position().x, 5);

  rb->SetSimulated(false);
  float y = ball->transform().position().y;
  Steps(10);
  EXPECT_EQ(ball->transform().position().y, y);
}

TEST_F(PhysicsTest, LayerMatrixLetsAnIgnoredPairPassThrough) {
  auto* floor = Floor();
  floor->SetLayer(8);
  auto* falls = Ball("Falls", {-2, 2});
  falls->SetLayer(9);
  auto* lands = Ball("Lands", {2, 2});
  lands->SetLayer(10);
  physics().IgnoreLayerCollision(8, 9);
  EXPECT_TRUE(physics().GetIgnoreLayerCollision(9, 8));
  EXPECT_FALSE(physics().GetIgnoreLayerCollision(8, 10));
  Steps(100);
  EXPECT_LT(falls->transform().position().y, -5);
  EXPECT_NEAR(lands->transform().position().y, 0.5f, 0.02f);

  // Moving an object to an ignored layer takes effect at the next step.
  lands->SetLayer(9);
  Steps(50);
  EXPECT_LT(lands->transform().position().y, -1);
}

TEST_F(PhysicsTest, MassAndGravityScaleShapeTheMotion) {
  auto* heavy = Ball("Heavy", {0, 0}, 2.0f);
  auto* light = Ball("Light", {10, 0}, 0.1f);
  EXPECT_FLOAT_EQ(Body(heavy)->mass(), 1);  // the body's mass, whatever the collider size
  EXPECT_FLOAT_EQ(Body(light)->mass(), 1);
  Body(heavy)->SetMass(4);
  Body(heavy)->AddForce({0, 4 * 9.81f});  // cancels gravity for one step
  Body(light)->SetGravityScale(0);
  Steps(1);
  EXPECT_NEAR(Body(heavy)->velocity().y, 0, 1e-4);
  EXPECT_FLOAT_EQ(Body(light)->velocity().y, 0);
  Body(light)->AddForce({3, 0}, engine::ForceMode2D::Impulse);
  EXPECT_NEAR(Body(light)->velocity().x, 3, 1e-5);

  Body(light)->SetBodyType(engine::RigidbodyType2D::Kinematic);
  Body(light)->SetGravityScale(1);
  Body(light)->SetVelocity({0, 0});
  Steps(5);
  EXPECT_NEAR(light->transform().position().y, 0, 1e-6);
}

TEST_F(PhysicsTest, HingeHoldsAPendulumAtItsLength) {
  auto* bob = Ball("Bob", {3, 10}, 0.25f);
  auto* hinge = bob->AddComponent<engine::HingeJoint2D>();
  hinge->anchor = {-3, 0};  // the pivot, in the bob's local units
  hinge->SetEnabled(false);
  hinge->SetEnabled(true);
  ASSERT_NE(hinge->joint(), nullptr);
  float lowest = 10;
  for (int i = 0; i < 200; ++i) {
    Steps(1);
    Vec3 p = bob->transform().position();
    EXPECT_NEAR(std::hypot(p.x, p.y - 10), 3, 0.05f);
    lowest = std::min(lowest, p.y);
  }
  EXPECT_NEAR(lowest, 7, 0.1f);

  // Destroying the bob's body takes the joint with it.
  eng().DestroyImmediate(bob->GetComponent<engine::Rigidbody2D>());
  EXPECT_EQ(hinge->joint(), nullptr);
}

TEST_F(PhysicsTest, SceneFilesDeclareBodiesAndCollidersByName) {
  eng().LoadSceneNow("drop");
  auto* ball = eng().Find("Ball");
  ASSERT_NE(ball, nullptr);
  auto* rb = Body(ball);
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->bodyType(), engine::RigidbodyType2D::Dynamic);
  EXPECT_FLOAT_EQ(rb->mass(), 2);
  auto* ground = eng().Find("Ground")->GetComponent<engine::PolygonCollider2D>();
  ASSERT_EQ(ground->shapeCount(), 1);
  EXPECT_EQ(ground->fixtures()[0]->GetType(), b2Shape::e_chain);
  auto* sensor = eng().Find("Sensor")->GetComponent<engine::BoxCollider2D>();
  EXPECT_TRUE(sensor->isTrigger());
  EXPECT_EQ(sensor->size(), (Vec2{4, 1}));
  Steps(100);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);

  try {
    eng().LoadSceneNow("bad_body_type");
    FAIL() << "a bad body type must not load";
  } catch (const engine::LoadError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("bad_body_type.json"), std::string::npos) << what;
    EXPECT_NE(what.find("bodyType"), std::string::npos) << what;
  }
}

// The positions of every ball after a pile-up, as raw bits.
std::vector<uint32_t> PileUp() {
  engine::Engine eng;
  engine::RegisterPhysicsTypes(eng.types());
  auto* floor = eng.CreateObject("Floor");
  floor->AddComponent<engine::PolygonCollider2D>()->SetPoints(
      {{-10, -1}, {10, -1}, {10, 0}, {2, -0.5f}, {-10, 0}});
  std::vector<engine::GameObject*> balls;
  engine::Random& rnd = eng.random();
  for (int i = 0; i < 40; ++i) {
    auto* b = eng.CreateObject("b");
    b->transform().SetPosition({rnd.Range(-3.0f, 3.0f), 1 + 0.6f * i, 0});
    b->AddComponent<Rigidbody2D>();
    b->AddComponent<engine::CircleCollider2D>()->SetRadius(0.25f);
    balls.push_back(b);
  }
  eng.RunFrames(300, engine::kFixedDeltaTime);
  std::vector<uint32_t> bits;
  for (auto* b : balls) {
    Vec3 p = b->transform().position();
    uint32_t x, y;
    std::memcpy(&x, &p.x, 4);
    std::memcpy(&y, &p.y, 4);
    bits.push_back(x);
    bits.push_back(y);
  }
  return bits;
}

TEST(PhysicsReplay, IdenticalRunsGiveBitIdenticalPositions) {
  auto first = PileUp();
  auto second = PileUp();
  EXPECT_EQ(first, second);
}

// One world per engine: the one its owner made is the one bodies go into, a bare engine gets one
// on first use, and a second world for the same engine is refused rather than left unstepped.
TEST(PhysicsWorld, AnEngineHasOneWorldWhichBodiesUse) {
  engine::Engine owned;
  engine::Physics2D made(owned);
  EXPECT_EQ(&engine::Physics2D::Get(), &made);
  auto* o = owned.CreateObject("Ball");
  o->AddComponent<Rigidbody2D>();
  EXPECT_EQ(made.world().GetBodyCount(), 2);  // the ground and the ball
  EXPECT_DEATH(engine::Physics2D second(owned), "already has a physics world");
  owned.DestroyAllObjects();

  engine::Engine bare;
  engine::Physics2D& first = engine::Physics2D::Get();
  EXPECT_EQ(&engine::Physics2D::Get(), &first);
  EXPECT_EQ(bare.FindModule<engine::Physics2D>(), &first);
  EXPECT_DEATH(engine::Physics2D second(bare), "already has a physics world");
}

}  // namespace
}  // namespace physics_test
