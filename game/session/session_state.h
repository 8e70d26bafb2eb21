// SessionState: what the game keeps for the whole run of the process, across scene loads, and
// never stores: the screen in front, whether play has started once (later level scenes then start
// play by themselves), the retries, the reward factor of the equipped vehicle, and the
// level-resume step and the level grid's selection record. The coin and gem balances are not
// kept here: the preference store is their record, and every reader asks it (CoinPurse).
//
// The game session owns one and installs it before the first scene loads; a level scene's objects
// reach it through Current(). Without a session (a test or tool that starts a bare engine)
// Current() is one state kept for the process, which behaves as the session's would. Main thread
// only.
#pragma once

#include <optional>

#include "game/database/resume_progress.h"
#include "game/ports/screen_flow.h"

namespace Kavro {

class SessionState {
 public:
  SessionState() = default;
  // Uninstalls itself when it is the current one.
  ~SessionState();
  SessionState(const SessionState&) = default;
  // Copies the values only; which state is installed does not change.
  SessionState& operator=(const SessionState&) = default;

  // The installed state, else the process's own.
  static SessionState& Current();
  void Install();

  // The screen in front; the screen layer changes it, the game reads it.
  GameState screen = GameState::loading;
  // The first play of the process happened (the tap-to-play overlay was passed once).
  bool playStarted = false;
  // Retries of the process; every second one shows an interstitial.
  int retries = 0;
  // Reward factor of the vehicle on the truck; the vehicle shop sets it whenever a vehicle is
  // equipped, the truck and the level-end award multiply the bonus coins by it.
  float vehicleReward = 1.0f;
  // The resume step ran (or a front end started at a chosen level instead).
  bool resumeDone = false;
  // The level grid's selection record; empty until the resume service fills it.
  std::optional<LevelSelection> levelSelection;
  // The basket level the puzzle scene plays (its id in the level database); 0 before one was
  // chosen. The scene reads it when it loads, so a reload (a hint) plays the same level.
  int puzzleLevel = 0;
};

}  // namespace Kavro
