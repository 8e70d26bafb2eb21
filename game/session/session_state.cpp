#include "game/session/session_state.h"

namespace Kavro {

namespace {

SessionState*& Installed() {
  static SessionState* state = nullptr;
  return state;
}

SessionState& ProcessState() {
  static SessionState state;
  return state;
}

}  // namespace

SessionState::~SessionState() {
  if (Installed() == this) Installed() = nullptr;
}

SessionState& SessionState::Current() {
  return Installed() ? *Installed() : ProcessState();
}

void SessionState::Install() {
  Installed() = this;
}

}  // namespace Kavro
