// A whole level: a 10 x 20 soil grid with thirty balls resting above it; a finger drags from the
// top of the soil to below its bottom, and the balls fall through the tunnel it digs.
#include <gtest/gtest.h>

#include "engine/input/input_module.h"
#include "engine/render/camera.h"
#include "tests/game/manager/manager_fixture.h"

namespace manager_test {
namespace {

using Kavro::GameManager;

TEST_F(ManagerTest, DragFromTopToBottomLetsTheBallsFallThrough) {
  engine::InputModule input(eng());
  eng().LoadSceneNow("Tunnel");
  GameManager* gm = GameManager::Current();
  ASSERT_NE(gm, nullptr);
  Step();
  gm->PlayButtonTapped();
  ASSERT_EQ(Cells().size(), 200u);  // x 4..44, y 4..84

  std::vector<engine::GameObject*> balls;
  for (auto& b : eng().Find("GameLevel/Balls")->children()) balls.push_back(b.get());
  ASSERT_EQ(balls.size(), 30u);

  // Without a tunnel the balls settle on the soil.
  eng().RunSeconds(1.0f);
  for (auto* b : balls) EXPECT_GT(b->transform().position().y, 84.0f) << b->name();

  auto* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  auto screen = [&](float x, float y) { return camera->WorldToScreenPoint({x, y, 0}).xy(); };
  input.FingerDown(0, screen(24, 86));
  Step();
  for (int i = 1; i <= 60; ++i) {
    input.FingerMove(0, screen(24, 86.0f - 86.0f * static_cast<float>(i) / 60.0f));
    Step();
  }
  input.FingerUp(0, screen(24, 0));
  Step();
  EXPECT_EQ(gm->digger().touchingFingers, 0);
  EXPECT_LT(SoilArea(), 40.0 * 80.0 - 80.0 * 5.0);  // a tunnel about six wide all the way down

  eng().RunSeconds(6.0f);
  int below = 0;
  for (auto* b : balls)
    if (b->transform().position().y < 4.0f) ++below;
  EXPECT_EQ(below, 30);
}

}  // namespace
}  // namespace manager_test
