/*
 * Publishes one session state to the game through the session pointer of the current GameServices.
 */
#include "game/session/session_state.h"

#include "game/ports/game_services.h"

namespace Kavro {

// The address check keeps a destroyed copy from uninstalling a different state.
SessionState::~SessionState() {
  GameServices& services = GameServices::Current();
  if (services.session == this) services.session = GameServices::Nulls().session;
}

SessionState& SessionState::Current() {
  return *GameServices::Current().session;
}

void SessionState::Install() {
  GameServices::Current().session = this;
}

}  // namespace Kavro
