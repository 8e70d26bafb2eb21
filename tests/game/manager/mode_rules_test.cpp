// The director plays a level through whatever rules the scene names: the Grid scene has no truck
// and no basket, only FakeRules, and its outcome still reaches the level's listeners.
#include <gtest/gtest.h>

#include "game/level/level_context.h"
#include "tests/game/manager/manager_fixture.h"

namespace manager_test {
namespace {

using Kavro::LevelResult;

class OutcomeNotes : public Kavro::OutcomeListener {
 public:
  void OnLevelOutcome(const Kavro::LevelOutcome& outcome) override { heard.push_back(outcome); }
  std::vector<Kavro::LevelOutcome> heard;
};

class ModeRulesTest : public ManagerTest {
 protected:
  Kavro::LevelContext& context_ = level_;
};

TEST_F(ModeRulesTest, FakeRulesDecideALevelWithoutATruck) {
  Kavro::GameManager& gm = LoadGrid();
  OutcomeNotes notes;
  context_.AddListener(notes);
  auto* rules = eng().FindObjectOfType<FakeRules>();
  ASSERT_NE(rules, nullptr);
  ASSERT_EQ(Kavro::ModeRules::InScene(), rules);

  gm.PlayButtonTapped();
  EXPECT_EQ(rules->plays, 1) << "play start goes to the scene's rules";
  EXPECT_EQ(context_.tally().goal, 2);
  engine::GameObject* ball = eng().CreateObject("Ball");
  EXPECT_EQ(rules->OnDelivered(*ball).kind, Kavro::Delivery::Kind::counted);
  EXPECT_FALSE(context_.outcome().decided());
  EXPECT_EQ(rules->OnDelivered(*ball).kind, Kavro::Delivery::Kind::goalMet);
  Step();

  EXPECT_EQ(context_.outcome().result, LevelResult::won);
  EXPECT_EQ(context_.tally().delivered, 2);
  ASSERT_EQ(notes.heard.size(), 1u);
  EXPECT_EQ(notes.heard[0].result, LevelResult::won);
  // A decided level stays decided, whatever the rules say later.
  rules->LoseNow();
  EXPECT_EQ(context_.outcome().result, LevelResult::won);
  context_.RemoveListener(notes);
}

}  // namespace
}  // namespace manager_test
