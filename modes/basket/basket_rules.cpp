/*
 * Keeps the score of a puzzle level. LevelSetUp takes the number of baskets from the level record,
 * OnDelivered counts towards it, and both pass the figures to the LevelContext, which also
 * receives the win or the loss. LevelSetUp has to run before any delivery, because a count of zero
 * baskets makes OnDelivered ignore the ball. AuditScene stands apart from play and gathers
 * problems into a report.
 */
#include "modes/basket/basket_rules.h"

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/game_manager.h"
#include "game/level/level_context.h"
#include "game/session/session_state.h"
#include "modes/basket/ball_script.h"
#include "modes/basket/basket_level_builder.h"

namespace Kavro {

// Gives null when there are no rules or they belong to another mode, so callers have to test the
// result.
BasketRules* BasketRules::InLevel() {
  return dynamic_cast<BasketRules*>(ModeRules::InScene());
}

int BasketRules::firstRecordLevel() const {
  const int chosen = SessionState::Current().puzzleLevel;
  return chosen > 0 ? chosen : 1;
}

bool BasketRules::PlaceLevelPieces(const LevelData& level, LevelPieces& pieces,
                                   std::string& error) {
  return BasketLevelBuilder::Place(level, pieces, error);
}

void BasketRules::LevelSetUp(int level_id, const std::string& error) {
  levelId_ = level_id;
  error_ = error;
  filled_ = 0;
  stars_ = 0;
  // Stored even when the level has an error, so a reload tries the same level again.
  SessionState::Current().puzzleLevel = level_id;
  const GameManager* gm = GameManager::Current();
  // An error leaves the goal at 0, which also switches off OnDelivered.
  baskets_ =
      error.empty() && gm && gm->levelData ? static_cast<int>(gm->levelData->ballItems.size()) : 0;
  if (auto* context = LevelContext::Current()) {
    context->SetBallsInPlay(baskets_);
    context->SetGoal(baskets_);
    context->SetDeliveries(0, 0);
  }
  if (!error.empty())
    engine::Log::Error("[BasketRules] level {} is unavailable: {}", level_id, error);
}

Delivery BasketRules::OnDelivered(engine::GameObject& /*ball*/) {
  Delivery d;
  // Once all baskets are full, a further delivery returns the default Delivery and cannot raise
  // the win again.
  if (baskets_ == 0 || filled_ >= baskets_) return d;
  filled_ += 1;
  // With three baskets, the first two deliveries leave 2 and 1 and are counted; the third leaves 0
  // and meets the goal.
  d.stillNeeded = baskets_ - filled_;
  d.kind = d.stillNeeded == 0 ? Delivery::Kind::goalMet : Delivery::Kind::counted;
  if (auto* context = LevelContext::Current()) {
    context->SetDeliveries(filled_, 0);
    if (d.stillNeeded == 0) context->RaiseOutcome(LevelResult::won, OutcomeReason::goalDelivered);
  }
  return d;
}

void BasketRules::BallLost(BallScript& ball) {
  engine::Log::Info("[BasketRules] ball {} is lost", ball.index);
  if (auto* context = LevelContext::Current())
    context->RaiseOutcome(LevelResult::lost, OutcomeReason::noBallCanReach);
}

void BasketRules::AuditScene(const AuditedScene& scene, LevelReport& report) const {
  report.mode = modeName();
  if (scene.director.cellsAlongX <= 0 || scene.director.cellsAlongY <= 0)
    report.problems.push_back(
        fmt::format("{}: GameManager.Rowno/Colno: the puzzle scene needs a soil grid", scene.file));
  for (const char* parent : {"GameLevel/Soil", "GameLevel/Obstacles", "GameLevel/Balls"}) {
    bool found = false;
    // Find starts below the root, so the ten characters of "GameLevel/" are cut off and
    // "GameLevel/Soil" is looked up as "Soil".
    for (const engine::GameObject* root : scene.roots)
      if (root && root->name() == "GameLevel")
        found = found || root->transform().Find(std::string(parent).substr(10)) != nullptr;
    if (!found)
      report.problems.push_back(
          fmt::format("{}: {}: missing (accepted: an object there, which "
                      "the record's pieces go under)",
                      scene.file, parent));
  }
  // Catches the exception for each template, so one missing template does not hide the next.
  auto need = [&](const std::string& name) {
    try {
      scene.resources.LoadTemplateOrThrow(name);
    } catch (const std::exception& e) {
      report.problems.push_back(fmt::format("{}: template {}: {}", scene.file, name, e.what()));
    }
  };
  need(BasketLevelBuilder::kBallTemplate);
  need(BasketLevelBuilder::kBasketTemplate);
  // Relies on the ObstacleType values running from 0 without gaps up to kObstacleTypeCount.
  for (int t = 0; t < kObstacleTypeCount; ++t)
    need(BasketLevelBuilder::TemplateFor(static_cast<ObstacleType>(t)));
}

}  // namespace Kavro
