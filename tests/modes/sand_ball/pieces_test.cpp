// Level pieces that act on sand balls: bombs, gates, portals and ball bags.
#include <gtest/gtest.h>

#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "game/soil/poly.h"
#include "modes/sand_ball/ball_bag.h"
#include "modes/sand_ball/gate.h"
#include "modes/sand_ball/sand_bomb.h"
#include "tests/modes/sand_ball/run_fixture.h"

namespace run_test {
namespace {

class PiecesTest : public RunTest {
 protected:
  engine::GameObject* Still(engine::GameObject* o) {
    o->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
    return o;
  }
};

TEST_F(PiecesTest, BombGoesOffOnceForASandBallAndIsGoneSoonAfter) {
  BuildLevel(4, 4);  // soil x 4..20, y 4..20
  StartPlay();
  // Held through a Ref because the test outlives the object: the Ref reads false once the bomb is
  // destroyed, where a raw pointer would dangle. The raw bomb pointer below must not be read after
  // that point.
  engine::Ref<engine::GameObject> bombObj = Spawn("Bomb", {12, 24, 0});
  auto* bomb = bombObj->GetComponent<Kavro::SandBomb>();
  // Placed 5.5 units to the side of the bomb, inside the blast radius of 8.
  engine::Ref<engine::GameObject> wood = Spawn("Wood", {17.5f, 24, 0});
  // A plain ball lands on it first: nothing.
  Spawn("PlainBall", {12, 26, 0});
  Seconds(0.5f);
  EXPECT_FALSE(bomb->ballcoll);
  ASSERT_TRUE(bombObj);
  // Two sand balls at once: it goes off once.
  Spawn("SandBall", {11.6f, 27, 0});
  Spawn("SandBall", {12.4f, 27, 0});
  // The cap of 120 frames is two seconds at 60 frames a second. The assert after the loop tells a
  // real contact from running out of frames.
  int frames = 0;
  while (!bomb->ballcoll && frames++ < 120) Step();
  ASSERT_TRUE(bomb->ballcoll);
  Step(2);
  EXPECT_EQ(bomb->i, 2);
  EXPECT_EQ(wood->GetComponent<engine::Rigidbody2D>()->bodyType(),
            engine::RigidbodyType2D::Dynamic);
  // With the two frames above, about 0.28 s have passed since contact: past the bomb's 0.2 s but
  // well short of the wood's 1.5 s, so the two removals are checked separately.
  Seconds(0.25f);
  EXPECT_FALSE(bombObj) << "gone 0.2 s after the blast";
  EXPECT_TRUE(wood);
  // Brings the total to about 1.68 s, just past the wood's limit.
  Seconds(1.4f);
  EXPECT_FALSE(wood) << "loose wood goes 1.5 s after the blast";
  // A hole of radius 8 went into the soil under the bomb: the top cells lost soil.
  float area = 0;
  std::vector<Kavro::Poly*> cells;
  eng().Find("GameLevel/Soil")->GetComponentsInChildren<Kavro::Poly>(cells);
  for (auto* c : cells) area += c->area;
  // The untouched 4 x 4 grid of 4-unit cells covers 16 x 16 = 256. Asking for less than 255 keeps
  // rounding in the summed areas from passing as a hole.
  EXPECT_LT(area, 16.0f * 16.0f - 1.0f);
}

TEST_F(PiecesTest, GateOpensForSandBallsOnly) {
  BuildLevel();
  StartPlay();
  auto* gateObj = Spawn("Gate", {0, 0, 0});
  auto* gate = gateObj->GetComponent<Kavro::Gate>();
  const float l0 = gate->L->transform().position().x, r0 = gate->R->transform().position().x;
  Spawn("PlainBall", {0, 3, 0});
  Seconds(1.0f);
  EXPECT_FALSE(gate->coll);
  EXPECT_FLOAT_EQ(gate->L->transform().position().x, l0);
  Spawn("SandBall", {0, 3, 0});
  int frames = 0;
  while (!gate->coll && frames++ < 120) Step();
  ASSERT_TRUE(gate->coll);
  // Measured afresh at contact, since the parts may already have moved during the frame that set
  // the flag.
  const float l1 = gate->L->transform().position().x, r1 = gate->R->transform().position().x;
  Seconds(0.5f);
  // Half a second at 20 units per second is 10 units. The tolerance of 0.4 covers one frame of
  // travel, 20 / 60 = 0.33.
  EXPECT_NEAR(l1 - gate->L->transform().position().x, 10.0f, 0.4f);  // 20 units per second
  EXPECT_NEAR(gate->R->transform().position().x - r1, 10.0f, 0.4f);
  EXPECT_LT(l1, l0 + 1e-3f);
  EXPECT_GT(r1, r0 - 1e-3f);
}

TEST_F(PiecesTest, PortalSendsSandBallsToItsExit) {
  BuildLevel();
  StartPlay();
  auto* portal = Spawn("Portal", {0, 0, 0});
  engine::Transform* exit = portal->transform().Find("Out");
  ASSERT_NE(exit, nullptr);
  engine::GameObject* out = &exit->gameObject();
  // The exit is moved 40 units away before any ball appears, a distance no ball could roll in the
  // three frames stepped below.
  out->transform().SetPosition({40, 0, 0});
  engine::Ref<engine::GameObject> sand = Spawn("SandBall", {0, 0.5f, 0});
  engine::Ref<engine::GameObject> plain = Spawn("PlainBall", {0.3f, -0.5f, 0});
  Step(3);
  // Just x is compared, so falling during those frames does not matter.
  EXPECT_NEAR(sand->transform().position().x, 40.0f, 0.5f);
  EXPECT_NEAR(plain->transform().position().x, 0.3f, 1.0f);
}

TEST_F(PiecesTest, BagHidesItsGroupUntilPlayAndBurstsOnAStone) {
  BuildLevel();
  auto* group = eng().CreateObject("BagGroup", &balls_->transform());
  gm_->ballGroups.emplace_back(group);
  group->SetActive(false);
  auto* bag = Spawn("BallBag", {0, 10, 0}, group);
  group->SetActive(true);  // left active in the scene: the bag hides it when it starts
  Spawn("Stone", {0, 0, 0});
  // This frame lets the bag start and hide its group before play begins.
  Step();
  EXPECT_FALSE(group->activeSelf());
  StartPlay();
  EXPECT_TRUE(group->activeSelf());
  Seconds(0.6f);
  // Both figures are read before the burst; read later, they would already include the bag's
  // balls.
  const int goal = truck_->rules()->stillNeeded();
  const int inPlay = truck_->rules()->ballsInPlay();
  int frames = 0;
  auto* behaviour = bag->GetComponent<Kavro::BallBag>();
  while (!behaviour->burst && frames++ < 240) Step();
  ASSERT_TRUE(behaviour->burst);
  EXPECT_FALSE(bag->GetComponent<engine::CircleCollider2D>()->enabled());
  int active = 0;
  for (auto& child : bag->children()) {
    // A child with a rigid body counts as a ball, any other child as part of the sack.
    const bool ball = child->GetComponent<engine::Rigidbody2D>() != nullptr;
    EXPECT_EQ(child->activeSelf(), ball) << child->name() << ": the balls out, the sack gone";
    active += ball && child->activeSelf() ? 1 : 0;
  }
  // Guards the loop above, which would also pass on a bag with no children.
  EXPECT_EQ(active, 12);
  std::vector<engine::Renderer*> drawn;
  // Searches the whole hierarchy, so sack parts nested below the direct children are checked too.
  bag->GetComponentsInChildren(drawn);
  for (const engine::Renderer* r : drawn) {
    if (!r->enabled()) continue;
    EXPECT_TRUE(r->gameObject().GetComponent<engine::Rigidbody2D>() != nullptr)
        << r->gameObject().name() << ": nothing of the sack is drawn after it bursts";
  }
  EXPECT_EQ(truck_->rules()->ballsInPlay(), inPlay + 12)
      << "the bag's balls join the balls in play";
  EXPECT_EQ(truck_->rules()->stillNeeded(), goal) << "but the goal stays";
}

}  // namespace
}  // namespace run_test
