// BasketRules: the rules of the puzzle (data name "BasketRules", on the puzzle scene's rules
// object). The puzzle has one play scene; the director sets each level up from its LevelData
// record in the level database and the rules place its pieces (BasketLevelBuilder).
//
//   delivery  a ball that comes to rest in the basket of its colour (BallScript reports it to the
//             director, which asks the rules): one basket more is full
//   won       when the last basket is full
//   lost      when a ball is lost for good: at rest in a basket of another colour, or at rest
//             below its own empty basket
//   HUD       baskets filled of baskets
//   audit     the puzzle scene's soil grid and parents, and a template for every piece
// The level the scene opens with is the session's puzzle level (SessionState::puzzleLevel), and
// every level set up becomes it, so a reload plays the same level. A level whose record cannot be
// used is unavailable: the error is logged and kept for the puzzle screen, and nothing is placed.
#pragma once

#include <string>

#include "game/mode/mode_rules.h"

namespace Kavro {

class BallScript;

class BasketRules : public ModeRules {
  KAVRO_COMPONENT(BasketRules)
 public:
  const char* modeName() const override { return "puzzle"; }
  Delivery OnDelivered(engine::GameObject& ball) override;
  HudCount hudCount() const override { return {filled_, baskets_}; }
  void AuditScene(const AuditedScene& scene, LevelReport& report) const override;
  bool playsLevelRecords() const override { return true; }
  int firstRecordLevel() const override;
  bool PlaceLevelPieces(const LevelData& level, LevelPieces& pieces, std::string& error) override;
  void LevelSetUp(int level_id, const std::string& error) override;

  // A ball is lost for good: the level is lost (once).
  void BallLost(BallScript& ball);
  // A ball took a star.
  void PickedUp() { stars_ += 1; }

  // The live rules, when the running scene is a puzzle scene.
  static BasketRules* InLevel();

  int levelId() const { return levelId_; }
  bool unavailable() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  int filled() const { return filled_; }
  int baskets() const { return baskets_; }
  int stars() const { return stars_; }

 private:
  int levelId_ = 0;
  std::string error_;
  int filled_ = 0;
  int baskets_ = 0;
  int stars_ = 0;
};

}  // namespace Kavro
