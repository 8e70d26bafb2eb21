/*
 * Resolves Current() through one shared pointer, falling back to a state built on first use.
 */
#include "game/session/session_state.h"

namespace Kavro {

namespace {

SessionState*& InstalledSessionState() {
  static SessionState* state = nullptr;
  return state;
}

SessionState& ProcessState() {
  static SessionState state;
  return state;
}

}  // namespace

SessionState::~SessionState() {
  // Destroying a copy that is not the installed state must leave the pointer alone.
  if (InstalledSessionState() == this) InstalledSessionState() = nullptr;
}

SessionState& SessionState::Current() {
  return InstalledSessionState() ? *InstalledSessionState() : ProcessState();
}

void SessionState::Install() {
  InstalledSessionState() = this;
}

}  // namespace Kavro
