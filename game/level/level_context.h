// LevelContext: the state one running level shares between its objects, and the services it
// uses. The game session owns one and installs it; each play scene's game manager begins a
// level on it when it wakes, which clears what the previous level left.
//
// Level objects ask it and raise events on it instead of writing each other's fields:
//   tally    sand balls count themselves into play; the truck fixes the goal from that count and
//            reports what it received
//   camera   the balls and the truck offer the camera's look target; the camera follow reads it
//   bonus    the truck raises the coins its bonus balls are worth as each arrives; the HUD shows
//            them on the win panel and pays the level-end award from the tally's bonus balls
//   outcome  the truck raises won or lost with the reason; the HUD, the headless runner and the
//            tests listen. A decided result is not raised again; a lost level can still be won by
//            a late delivery (the complete panel replaces the failed one), never the other way.
//   services haptics and sound effects, installed by the session (named null ones otherwise)
// Main thread only.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "game/level/level_outcome.h"
#include "game/ports/level_services.h"

namespace Kavro {

class GameManager;

class OutcomeListener {
 public:
  virtual ~OutcomeListener() = default;
  // A result was decided (or a lost level was won after all); `outcome` is the new one.
  virtual void OnLevelOutcome(const LevelOutcome& outcome) = 0;
  // A bonus ball arrived: the level's bonus balls are now worth `coins`.
  virtual void OnBonusCoins(int /*coins*/) {}
};

// Where the camera follow looks: an object and the position it had when it was offered.
struct CameraTarget {
  engine::Ref<engine::GameObject> object;
  engine::Vec3 position;
};

class LevelContext {
 public:
  // With the null services.
  LevelContext();
  LevelContext(Haptics& haptics, SoundEffects& sounds);
  // Uninstalls itself when it is the current one.
  ~LevelContext();
  LevelContext(const LevelContext&) = delete;
  LevelContext& operator=(const LevelContext&) = delete;

  // The installed context; null when none is (an engine started without a session).
  static LevelContext* Current();
  void Install();

  // The level director of the running scene (the "GameManager" behaviour), which level objects
  // and screens ask for digging, pause and the level flow; null between scenes.
  GameManager* director() const;
  void SetDirector(GameManager* director);

  Haptics& haptics() { return *haptics_; }
  SoundEffects& sounds() { return *sounds_; }

  // A new level starts: tally, camera target and outcome go back to their start. Listeners stay.
  void BeginLevel();

  const LevelTally& tally() const { return tally_; }
  void CountBallIntoPlay() { ++tally_.ballsInPlay; }
  void SetBallsInPlay(int n) { tally_.ballsInPlay = n; }
  void SetGoal(int goal) { tally_.goal = goal; }
  void SetDeliveries(int delivered, int bonus);

  const CameraTarget& cameraTarget() const { return camera_; }
  void SetCameraTarget(engine::GameObject* object, engine::Vec3 position);

  const LevelOutcome& outcome() const { return outcome_; }
  // Decides the level with `reason`, the tally as it stands now; false (and no event) when the
  // result stands already or `result` is running.
  bool RaiseOutcome(LevelResult result, OutcomeReason reason);
  // The HUD put the panel of the current outcome on screen.
  void MarkOutcomeShown() { outcomeShown_ = true; }
  bool outcomeShown() const { return outcomeShown_; }

  // The hint button asked for a hint on a level already in play: the level is loaded again and
  // the hint starts once the new one is ready. Survives BeginLevel; taken once.
  void RequestHintAfterReload() { hintRequested_ = true; }
  bool TakeHintRequest() { return std::exchange(hintRequested_, false); }

  // Tells the listeners what the bonus balls are worth now.
  void RaiseBonusCoins(int coins);

  void AddListener(OutcomeListener& listener);
  void RemoveListener(OutcomeListener& listener);

 private:
  Haptics* haptics_;
  SoundEffects* sounds_;
  engine::Ref<engine::Component> director_;
  LevelTally tally_;
  CameraTarget camera_;
  LevelOutcome outcome_;
  bool outcomeShown_ = false;
  bool hintRequested_ = false;
  std::vector<OutcomeListener*> listeners_;

  template <class Event>
  void Tell(Event event);
};

}  // namespace Kavro
