// Sand balls and plain balls: tags by height, colour spreading on contact, play start turning the
// groups plain, the count of balls in play, the camera's look target and the contact rules with
// "BB", "OBSTACLE" and "LARGEBALL" pieces.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody2d.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "tests/modes/sand_ball/run_fixture.h"

namespace run_test {
namespace {

using Kavro::SandBall;

class SandBallTest : public RunTest {
 protected:
  static std::shared_ptr<engine::Material> MaterialOf(engine::GameObject* o) {
    return o->GetComponent<engine::MeshRenderer>()->sharedMaterial();
  }
  static std::shared_ptr<engine::Material> Named(const std::string& name) {
    return engine::RenderAssets::Current()->LoadMaterial(name);
  }
  // Runs until `done` holds, at most `frames` frames.
  template <class F>
  bool StepUntil(F done, int frames = 240) {
    for (int k = 0; k < frames && !done(); ++k) Step();
    return done();
  }
};

TEST_F(SandBallTest, SandBallColoursThePlainBallItLandsOn) {
  BuildLevel();
  StartPlay();
  engine::Ref<engine::GameObject> plain = Spawn("PlainBall", {0, 0, 0});
  plain->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
  Spawn("SandBall", {0, 3, 0});
  ASSERT_EQ(plain->tag(), "NORMALBALL");
  ASSERT_TRUE(StepUntil([&] { return plain->CompareTag("SANDBALL"); }));
  auto* colour = plain->GetComponent<SandBall>();
  ASSERT_NE(colour, nullptr) << "a plain ball gets the colour behaviour";
  EXPECT_EQ(MaterialOf(plain.get()), Named("sandrun/BallRed"));
}

TEST_F(SandBallTest, PlainBallsDoNotColourEachOther) {
  BuildLevel();
  StartPlay();
  engine::Ref<engine::GameObject> low = Spawn("PlainBall", {0, 0, 0});
  low->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
  engine::Ref<engine::GameObject> high = Spawn("PlainBall", {0, 3, 0});
  Seconds(1.5f);
  EXPECT_EQ(low->tag(), "NORMALBALL");
  EXPECT_EQ(high->tag(), "NORMALBALL");
  EXPECT_EQ(low->GetComponent<SandBall>(), nullptr);
}

TEST_F(SandBallTest, BallsWokenAbove80ArePlainAndTheRestSandBalls) {
  BuildLevel();
  Step();
  auto* parent = eng().CreateObject("Holder");
  auto* high = Spawn("SandBall", {0, 80.5f, 0}, parent);
  auto* low = Spawn("SandBall", {0, 80.0f, 0}, parent);
  EXPECT_EQ(high->tag(), "NORMALBALL");
  EXPECT_EQ(low->tag(), "SANDBALL");
  // Local height counts: the same height under a raised parent is a sand ball.
  auto* raised = eng().CreateObject("Raised");
  raised->transform().SetPosition({0, 50, 0});
  raised->SetActive(false);
  auto* inside = Spawn("SandBall", {0, 100, 0}, raised);
  raised->SetActive(true);
  EXPECT_EQ(inside->tag(), "SANDBALL");
}

TEST_F(SandBallTest, PlayStartMakesGroupBallsPlainAndKeepsTheStartingGroupColoured) {
  BuildLevel();
  auto* group = AddGroup("Group", {-40, 40, 0}, 4);
  auto* mine = AddGroup("Mine", {-60, 40, 0}, 3, true);
  StartPlay();
  for (auto& b : group->children()) {
    EXPECT_EQ(b->tag(), "NORMALBALL");
    EXPECT_FALSE(b->GetComponent<SandBall>()->enabled());
    EXPECT_EQ(MaterialOf(b.get()), Named("sandrun/BallPlain")) << "a plain ball looks plain";
  }
  for (auto& b : mine->children()) {
    EXPECT_EQ(b->tag(), "SANDBALL");
    EXPECT_EQ(MaterialOf(b.get()), Named("sandrun/BallRed"));
  }
  EXPECT_EQ(truck_->rules()->ballsInPlay(), 7);
}

TEST_F(SandBallTest, ADisabledColourBehaviourStillSpreadsNothingButIsColoured) {
  // A group ball (colour behaviour disabled) touched by a sand ball becomes a sand ball again.
  BuildLevel();
  auto* group = AddGroup("Group", {0, 0, 0}, 1);
  StartPlay();
  engine::Ref<engine::GameObject> ball = group->children()[0].get();
  ball->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
  Spawn("SandBall", {0, 3, 0});
  ASSERT_TRUE(StepUntil([&] { return ball->CompareTag("SANDBALL"); }));
  EXPECT_EQ(MaterialOf(ball.get()), Named("sandrun/BallRed"));
}

TEST_F(SandBallTest, CameraLooksAtTheLowestSandBall) {
  BuildLevel();
  StartPlay();
  Step();
  auto* first = Spawn("SandBall", {-50, 60, 0});
  EXPECT_EQ(context_.cameraTarget().object.get(), first) << "the first sand ball takes the camera";
  auto* higher = Spawn("SandBall", {-60, 70, 0});
  auto* lower = Spawn("SandBall", {-70, 30, 0});
  EXPECT_EQ(context_.cameraTarget().object.get(), lower);
  (void)higher;
  for (auto* b : {first, higher, lower})
    b->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
  // Checked again every second: a ball that falls lowest takes over. Balls enough for the goal
  // wait higher up, so the level stays open.
  AddRestingBall();
  first->GetComponent<engine::Rigidbody2D>()->SetPosition({-50, 10});
  Seconds(1.1f);
  EXPECT_EQ(context_.cameraTarget().object.get(), first);
  EXPECT_FLOAT_EQ(context_.cameraTarget().position.y, 10.0f);
}

TEST_F(SandBallTest, ContactRulesWithPieces) {
  BuildLevel();
  StartPlay();
  // "BB": falls and goes 10 s later.
  engine::Ref<engine::GameObject> bb = Spawn("BB", {0, 0, 0});
  Spawn("SandBall", {0, 2, 0});
  // "OBSTACLE": the ball goes at once.
  Spawn("Obstacle", {20, 0, 0});
  engine::Ref<engine::GameObject> doomed = Spawn("SandBall", {20, 2, 0});
  // "LARGEBALL": starts rolling, loses its tag, gets the colour behaviour.
  engine::Ref<engine::GameObject> large = Spawn("LargeBall", {-20, 0, 0});
  Spawn("SandBall", {-20, 3, 0});
  Seconds(1.0f);
  EXPECT_EQ(bb->GetComponent<engine::Rigidbody2D>()->bodyType(), engine::RigidbodyType2D::Dynamic);
  EXPECT_FALSE(doomed);
  EXPECT_EQ(large->tag(), "Untagged");
  EXPECT_EQ(large->GetComponent<engine::Rigidbody2D>()->bodyType(),
            engine::RigidbodyType2D::Dynamic);
  EXPECT_NE(large->GetComponent<SandBall>(), nullptr);
  EXPECT_TRUE(bb);
  Seconds(10.0f);
  EXPECT_FALSE(bb);
}

}  // namespace
}  // namespace run_test
