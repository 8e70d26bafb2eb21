// ModeRules: what makes one game mode, behind one small interface. A level scene names its
// mode's rules as a behaviour in the type table (the sand-ball levels put "SandBallRules" on their
// truck); the level director, the HUD, the headless runner and the level audit ask the rules
// instead of knowing the mode:
//   delivery  a ball reached the mode's goal (the truck's catch area, a basket): the rules count
//             it and say what it did, so the object that caught it can show it
//   outcome   the rules decide won and lost and raise it on the level context
//   HUD       what the HUD counts (delivered of goal)
//   audit     what the level audit checks in the mode's scenes beyond the director's own fields
// Exactly one rules behaviour is live in a level scene. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/mode/level_report.h"

namespace engine {
class Resources;
}

namespace Kavro {

// What one delivery did, as the rules counted it.
struct Delivery {
  enum class Kind {
    ignored,  // not a ball this mode counts (a plain ball in the truck, a wrong colour)
    counted,  // counted towards a goal not yet met
    goalMet,  // the delivery that met the goal
    bonus,    // beyond the goal
  };
  Kind kind = Kind::ignored;
  int stillNeeded = 0;  // after this delivery; 0 once the goal is met (or before it is fixed)
  int bonusCoins = 0;   // what the bonus deliveries are worth now
};

// What the HUD shows of the tally.
struct HudCount {
  int delivered = 0;
  int goal = 0;          // 0 until the rules fixed it
  bool goalMet = false;  // the goal is met; the win may still be on its way
};

class GameManager;
class LevelData;

// Where the director wants a record level's pieces: under the level's parents, and listed among
// the level's objects so that clean-up destroys them.
struct LevelPieces {
  GameManager& director;
  engine::GameObject* obstaclesParent = nullptr;
  engine::GameObject* ballsParent = nullptr;
  std::vector<engine::Ref<engine::GameObject>>& levelObjects;
};

// Where a level's soil grid lies in world space.
struct SoilArea {
  float left = 0, right = 0, bottom = 0, top = 0;
};

// The scene the level audit hands the rules, built from its file but not live.
struct AuditedScene {
  std::string file;  // the scene file's name, as problems name it ("Level05.json")
  const std::vector<engine::GameObject*>& roots;
  engine::Resources& resources;
  const GameManager& director;  // the scene's one level director, its fields already checked
  SoilArea soil;
};

class ModeRules : public engine::Component {
 public:
  // The mode's name where tools see it (the headless summary's "mode").
  virtual const char* modeName() const = 0;
  // Play started (the first tap of the level): the rules start counting.
  virtual void OnPlayStarted() {}
  // `ball` reached the mode's goal.
  virtual Delivery OnDelivered(engine::GameObject& ball) = 0;
  virtual HudCount hudCount() const = 0;
  // Adds the mode's problems and measures for `scene` to `report`.
  virtual void AuditScene(const AuditedScene& scene, LevelReport& report) const = 0;

  // A mode whose one play scene plays many levels from their records (the puzzle): the director
  // then sets each level up from its LevelData in the local database, makes the soil from its
  // soil map and lets the rules place the pieces. False: the scene holds its level's pieces.
  virtual bool playsLevelRecords() const { return false; }
  // The record level the scene opens with (the session's choice); 0 when none was chosen.
  virtual int firstRecordLevel() const { return 0; }
  // Places the record's balls, baskets and obstacles after the director made the soil. False,
  // with `error` naming the level, the record and the field, when a piece cannot be made.
  virtual bool PlaceLevelPieces(const LevelData& /*level*/, LevelPieces& /*pieces*/,
                                std::string& /*error*/) {
    return true;
  }
  // The record level `level_id` was set up (`error` empty) or could not be (`error` says why).
  virtual void LevelSetUp(int /*level_id*/, const std::string& /*error*/) {}

  // The one live rules behaviour of the running scene, or null.
  static ModeRules* InScene();
};

}  // namespace Kavro
