#include "modes/sand_ball/sand_ball_rules.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/level/level_context.h"
#include "game/session/session_state.h"
#include "modes/sand_ball/ball_survey.h"
#include "modes/sand_ball/truck.h"
#include "screens/level_award.h"

namespace Kavro {

void SandBallRules::Awake() {
  truck_ = gameObject().GetComponent<Truck>();
  if (!truck_)
    engine::Log::Error("[SandBallRules] {}: no truck (\"TRUCk\") on this object; nothing counts",
                       gameObject().path());
}

void SandBallRules::Start() {
  // Balls that were active before the truck started do not count.
  if (auto* context = LevelContext::Current()) context->SetBallsInPlay(0);
}

int SandBallRules::ballsInPlay() const {
  const LevelContext* context = LevelContext::Current();
  return context ? context->tally().ballsInPlay : 0;
}

int SandBallRules::GoalFor(float share, int ballsInPlay) {
  return static_cast<int>(share * static_cast<float>(ballsInPlay)) + kGoalExtra;
}

void SandBallRules::OnPlayStarted() {
  if (counting_ || !truck_) return;
  counting_ = true;
  StartCoroutine(FixGoal());
}

engine::Routine SandBallRules::FixGoal() {
  co_await engine::WaitSeconds{kGoalDelay};
  const int base = static_cast<int>(truck_->goalShare * static_cast<float>(ballsInPlay()));
  stillNeeded_ = base + kGoalExtra;
  truck_->ShowGoal(stillNeeded_);
  if (auto* context = LevelContext::Current()) {
    context->SetBallsInPlay(base);
    context->SetGoal(stillNeeded_);
  }
}

Delivery SandBallRules::OnDelivered(engine::GameObject& ball) {
  if (!ball.CompareTag("SANDBALL")) return {};
  // A ball that bounces out of the catch area and back in before it is removed arrives once.
  if (!counted_.insert(ball.id()).second) return {};
  stallTime_ = 0;
  Delivery d;
  d.kind = Delivery::Kind::counted;
  LevelContext* context = LevelContext::Current();
  if (stillNeeded_ > 1) {
    stillNeeded_ -= 1;
    d.stillNeeded = stillNeeded_;
  } else if (stillNeeded_ == 1) {
    stillNeeded_ = 0;
    goalMet_ = true;
    d.kind = Delivery::Kind::goalMet;
  } else if (goalMet_) {
    bonusBalls_ += 1;
    // Wide and clamped: the count and the per-ball figure come from play and from data.
    d.kind = Delivery::Kind::bonus;
    d.bonusCoins = LevelAward::Coins(bonusBalls_, SessionState::Current().vehicleReward);
    if (context) context->RaiseBonusCoins(d.bonusCoins);
  }
  // Before the goal is fixed an arrival is delivered but counts against no goal.
  delivered_ += 1;
  if (context) context->SetDeliveries(delivered_, bonusBalls_);
  return d;
}

HudCount SandBallRules::hudCount() const {
  const LevelContext* context = LevelContext::Current();
  if (!context) return {delivered_, 0, goalMet_};
  return {delivered_, context->tally().goal, goalMet_};
}

void SandBallRules::GoalCarriedOff() {
  if (won_ || !goalMet_) return;
  won_ = true;
  if (auto* context = LevelContext::Current())
    context->RaiseOutcome(LevelResult::won, OutcomeReason::goalDelivered);
}

void SandBallRules::Update() {
  if (counting_ && truck_) WatchForFailure(engine::Time::deltaTime());
}

void SandBallRules::WatchForFailure(float dt) {
  // The survey also takes fallen balls out of the world, so it runs as long as the level does.
  surveyClock_ += dt;
  if (surveyClock_ >= kSurveyEvery) {
    const float waited = surveyClock_;
    surveyClock_ = 0;
    const BallSurvey survey = BallSurvey::Take(
        truck_->CatchTop(), truck_->transform().position().y - kOutOfWorldDepth, counted_);
    hopelessTime_ = survey.canStillReach() ? 0 : hopelessTime_ + waited;
    waitingOnPlayer_ = survey.waitingOnSoil > 0;
    ballsLeft_ = survey.left;
  }

  // Nothing to decide before the goal is fixed, once it is met or once the level is lost.
  if (stillNeeded_ == 0 || goalMet_) return;
  LevelContext* context = LevelContext::Current();
  if (context && context->outcome().decided()) return;

  // Two arrivals: the clock runs from the last one, whatever else happens.
  const bool playerCanHelp =
      waitingOnPlayer_ || engine::Input::touchCount() > 0 || engine::Input::GetMouseButton(0);
  if (delivered_ >= 2 || !playerCanHelp) {
    if (stallTime_ <= kFailAfter) stallTime_ += dt;
  } else {
    stallTime_ = 0;
  }

  // Fewer balls left in the world than the goal still needs: no dig can change that.
  if (ballsLeft_ >= 0 && ballsLeft_ < stillNeeded_)
    Fail(OutcomeReason::noBallCanReach);
  else if (stallTime_ > kFailAfter)
    Fail(OutcomeReason::stalled);
  else if (hopelessTime_ > kHopelessAfter)
    Fail(OutcomeReason::noBallCanReach);
}

void SandBallRules::Fail(OutcomeReason reason) {
  LevelContext* context = LevelContext::Current();
  if (!context) return;
  truck_->TakeTheCamera();
  context->RaiseOutcome(LevelResult::lost, reason);
}

}  // namespace Kavro
