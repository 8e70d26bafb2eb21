// A small level played twice with the same seed and the same digs ends the same way.
#include <gtest/gtest.h>

#include <cstring>

#include "app/type_factory.h"
#include "tests/modes/sand_ball/run_fixture.h"

namespace run_test {
namespace {

struct Outcome {
  int frames = 0, delivered = 0, lc = 0, oc = 0, goal = 0;
  uint64_t poses = 0;  // hash of the remaining balls' positions
  bool operator==(const Outcome&) const = default;
};

class ReplayTest : public RunTest {
 protected:
  Outcome Play() {
    BuildLevel(6, 6);  // soil x 4..28, y 4..28
    AddGroup("MyBall", {22, 30, 0}, 15, true);
    StartPlay();
    Outcome out;
    const int kMaxFrames = 60 * 40;
    for (out.frames = 0; out.frames < kMaxFrames; ++out.frames) {
      // The dig: a tunnel straight down from the balls to below the soil, 1 unit a frame.
      if (out.frames >= 10 && out.frames < 38) {
        const float y0 = 30.0f - static_cast<float>(out.frames - 10);
        gm_->CutRoundedLine({24, y0}, {24, y0 - 1}, 1.6f);
      }
      Step();
      if (truck_->rules()->stillNeeded() > 0 && out.goal == 0)
        out.goal = truck_->rules()->stillNeeded();
      if (hud()->lc > 0 || hud()->oc > 0) break;
    }
    out.delivered = truck_->rules()->delivered();
    out.lc = hud()->lc;
    out.oc = hud()->oc;
    std::vector<Kavro::SandBall*> balls;
    for (auto& root : eng().roots()) root->GetComponentsInChildren(balls, true);
    for (auto* b : balls) {
      const engine::Vec3 p = b->transform().position();
      uint32_t bits[2];
      std::memcpy(&bits[0], &p.x, 4);
      std::memcpy(&bits[1], &p.y, 4);
      out.poses = out.poses * 1000003u + bits[0] * 31u + bits[1];
    }
    return out;
  }
  void Reset() {
    engine::EngineConfig config;
    config.seed = 7;
    eng_ = std::make_unique<engine::Engine>(config);
    auto& t = eng_->types();
    kavro_app::RegisterAllTypes(t);
    t.Register<StubPlayHud>("UIMANager");
    flow_.current = Kavro::GameState::loading;
  }
};

TEST_F(ReplayTest, SameSeedAndDigsGiveTheSameRun) {
  Reset();
  const Outcome first = Play();
  Reset();
  const Outcome second = Play();
  EXPECT_EQ(first.goal, 11);  // 15 balls in play
  EXPECT_GT(first.delivered, 0) << "the tunnel lets balls reach the truck";
  EXPECT_EQ(first, second) << "frames " << first.frames << " vs " << second.frames << ", delivered "
                           << first.delivered << " vs " << second.delivered;
}

}  // namespace
}  // namespace run_test
