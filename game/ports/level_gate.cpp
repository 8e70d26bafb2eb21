#include "game/ports/level_gate.h"

#include "game/ports/game_services.h"

namespace Kavro {

bool LevelGate::Playable(int build_index, std::string* problem) {
  if (!GameServices::Current().levelGate) return true;
  std::string why = GameServices::Current().levelGate->Problem(build_index);
  if (why.empty()) return true;
  if (problem) *problem = std::move(why);
  return false;
}

void LevelGate::Set(LevelGate* gate) {
  GameServices::Current().levelGate = gate;
}

}  // namespace Kavro
