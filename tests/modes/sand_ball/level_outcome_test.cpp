// The level's typed outcome as the truck raises it on the level context: a won level raises won
// once, a stall raises lost once however long the truck keeps watching, a late delivery still
// wins a stalled level, and the HUD shows the matching panel from the event.
#include <gtest/gtest.h>

#include <vector>

#include "tests/modes/sand_ball/run_fixture.h"

namespace run_test {
namespace {

using Kavro::LevelOutcome;
using Kavro::LevelResult;
using Kavro::OutcomeReason;

class OutcomeLog final : public Kavro::OutcomeListener {
 public:
  std::vector<LevelOutcome> heard;
  void OnLevelOutcome(const LevelOutcome& outcome) override { heard.push_back(outcome); }
};

class LevelOutcomeTest : public RunTest {
 protected:
  LevelOutcomeTest() { context_.AddListener(log_); }
  ~LevelOutcomeTest() override { context_.RemoveListener(log_); }
  OutcomeLog log_;
};

TEST_F(LevelOutcomeTest, WonLevelRaisesWonWithItsReasonOnceAndTheHudShowsTheCompletePanel) {
  BuildLevel();
  AddRestingBall();  // balls enough for the goal are left: the level stays open
  StartPlay();
  Seconds(0.6f);
  Arrive();
  Arrive();
  Arrive();  // one bonus ball
  EXPECT_TRUE(log_.heard.empty()) << "nothing is decided before the truck drove off";
  Seconds(12.0f);
  ASSERT_EQ(log_.heard.size(), 1u);
  const LevelOutcome& won = log_.heard[0];
  EXPECT_EQ(won.result, LevelResult::won);
  EXPECT_EQ(won.reason, OutcomeReason::goalDelivered);
  EXPECT_EQ(won.tally.goal, 2);
  EXPECT_EQ(won.tally.delivered, 3);
  EXPECT_EQ(won.tally.bonus, 1);
  EXPECT_EQ(context_.outcome().result, LevelResult::won);
  EXPECT_TRUE(context_.outcomeShown());
  EXPECT_EQ(hud()->lc, 1);
  EXPECT_EQ(hud()->oc, 0);
}

TEST_F(LevelOutcomeTest, StallRaisesLostOnceAndALateDeliveryStillWins) {
  BuildLevel();
  AddGroup("Group", {-60, 40, 0}, 20);
  AddRestingBall();
  StartPlay();
  Seconds(0.6f);
  Arrive();
  Arrive();
  Seconds(10.2f);
  ASSERT_EQ(log_.heard.size(), 1u);
  EXPECT_EQ(log_.heard[0].result, LevelResult::lost);
  EXPECT_EQ(log_.heard[0].reason, OutcomeReason::stalled);
  EXPECT_EQ(log_.heard[0].tally.delivered, 2);
  EXPECT_FALSE(context_.outcomeShown()) << "the failed panel comes half a second later";
  Seconds(5.0f);
  EXPECT_EQ(log_.heard.size(), 1u) << "the truck keeps watching, the result stands";
  EXPECT_EQ(hud()->oc, 1);
  EXPECT_TRUE(context_.outcomeShown());

  while (truck_->rules()->stillNeeded() > 1 || !truck_->counterReadsNice()) Arrive();
  Seconds(8.0f);
  ASSERT_EQ(log_.heard.size(), 2u);
  EXPECT_EQ(log_.heard[1].result, LevelResult::won);
  EXPECT_EQ(hud()->lc, 1);
}

TEST_F(LevelOutcomeTest, ANewLevelStartsUndecidedWithNoCameraTarget) {
  BuildLevel();
  StartPlay();
  Seconds(0.6f);
  Arrive();
  Arrive();
  Seconds(4.0f);
  ASSERT_EQ(context_.outcome().result, LevelResult::won);
  ASSERT_TRUE(context_.cameraTarget().object);
  context_.BeginLevel();
  EXPECT_FALSE(context_.outcome().decided());
  EXPECT_FALSE(context_.cameraTarget().object);
  EXPECT_EQ(context_.tally().delivered, 0);
  EXPECT_TRUE(context_.RaiseOutcome(LevelResult::lost, OutcomeReason::stalled));
}

}  // namespace
}  // namespace run_test
