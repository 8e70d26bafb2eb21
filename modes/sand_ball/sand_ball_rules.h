// SandBallRules: the rules of the sand-ball run, on the level's truck ("SandBallRules" beside
// "TRUCk"). The truck catches the balls and shows what the rules counted; the rules keep the tally
// and decide the level.
//
// Goal: fixed half a second after play starts, trunc(share x balls in play) + 2 sand balls, the
// share being the truck's "difficult_degree" (0.65). Each sand ball the truck catches counts the
// goal down; the goal-th meets it, and every further one is a bonus ball; the bonus balls are worth
// the level's award (LevelAward: what the truck and the win panel show and next pays).
//
// Won: once the goal is met and the full truck has driven off (the truck says when).
// Lost, once the goal is fixed and while it is missing:
//   stalled         nothing arrived for 10 s. After two arrivals the clock runs from the last
//                   one; before that it also waits while the player touches the screen or a
//                   sand ball rests on soil above the truck (a dig can still set it going).
//   noBallCanReach  for 2 s no sand ball moved and none rested on soil above the truck: every
//                   ball is gone, stuck below the truck or on pieces no dig removes (BallSurvey);
//                   or, at once, fewer balls are left in the world (sand, plain and in bags, the
//                   caught ones aside) than the goal still needs.
// The survey also takes balls that fell far below the truck out of the world.
//
// Each ball is delivered once, however often it enters the catch area before it is removed.
// The balls in play, the goal and what arrived are kept on the level context, where the sand
// balls count themselves in and the headless runner reads them.
#pragma once

#include <cstdint>
#include <unordered_set>

#include "engine/core/routine.h"
#include "game/level/level_outcome.h"
#include "game/mode/mode_rules.h"

namespace Kavro {

class Truck;

class SandBallRules : public ModeRules {
  KAVRO_COMPONENT(SandBallRules)
 public:
  static constexpr float kFailAfter = 10.0f;
  static constexpr float kHopelessAfter = 2.0f;
  // How often the balls are surveyed (s), and how far below the truck a ball leaves the world.
  static constexpr float kSurveyEvery = 0.25f;
  static constexpr float kOutOfWorldDepth = 30.0f;
  // The goal's delay after play starts, and what it adds to the share of the balls.
  static constexpr float kGoalDelay = 0.5f;
  static constexpr int kGoalExtra = 2;

  const char* modeName() const override { return "sandball"; }
  void OnPlayStarted() override;
  Delivery OnDelivered(engine::GameObject& ball) override;
  HudCount hudCount() const override;
  void AuditScene(const AuditedScene& scene, LevelReport& report) const override;

  void Awake() override;
  void Start() override;
  // Watches for a stall right after the truck's own frame (the truck sits on the same object).
  void Update() override;

  // The full truck drove off: the level is won (once).
  void GoalCarriedOff();

  // The goal for `ballsInPlay` balls at `share`, in single precision and truncated, as it has
  // always been computed: 20 balls at 0.65 give 15.
  static int GoalFor(float share, int ballsInPlay);

  bool counting() const { return counting_; }
  bool goalFixed() const { return stillNeeded_ > 0 || goalMet_; }
  bool goalMet() const { return goalMet_; }
  int stillNeeded() const { return stillNeeded_; }
  int delivered() const { return delivered_; }
  int bonusBalls() const { return bonusBalls_; }
  float stallTime() const { return stallTime_; }
  // The level's balls in play (the goal's base once it is fixed); 0 without a level context.
  int ballsInPlay() const;

 private:
  engine::Routine FixGoal();
  void WatchForFailure(float dt);
  void Fail(OutcomeReason reason);

  Truck* truck_ = nullptr;
  bool counting_ = false;  // play started this level's count
  bool goalMet_ = false;
  bool won_ = false;
  int stillNeeded_ = 0;  // sand balls still needed; 0 until the goal is fixed
  int delivered_ = 0;    // sand balls received in total
  int bonusBalls_ = 0;   // received after the goal
  float stallTime_ = 0;
  float hopelessTime_ = 0;  // time no sand ball could still reach the truck
  float surveyClock_ = 0;
  bool waitingOnPlayer_ = false;          // the last survey found a sand ball resting on soil
  int ballsLeft_ = -1;                    // what the last survey found left; -1 before it
  std::unordered_set<uint64_t> counted_;  // the balls already delivered, by object id
};

}  // namespace Kavro
