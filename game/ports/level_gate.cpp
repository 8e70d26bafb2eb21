/*
 * Turns the installed gate's answer about a level into a Status, with an empty reason meaning
 * success.
 */
#include "game/ports/level_gate.h"

#include "game/ports/game_services.h"

namespace Kavro {

engine::Status LevelGate::Playable(int build_index) {
  LevelGate* gate = GameServices::Current().levelGate;
  if (!gate) return {};
  std::string why = gate->Problem(build_index);
  if (why.empty()) return {};
  return engine::Error::Text(std::move(why));
}

void LevelGate::Set(LevelGate* gate) {
  // Only the pointer is kept, so the gate must outlive its installation.
  GameServices::Current().levelGate = gate;
}

}  // namespace Kavro
