#include "game/ports/level_gate.h"

namespace Kavro {

namespace {

LevelGate*& InstalledLevelGate() {
  static LevelGate* gate = nullptr;
  return gate;
}

}  // namespace

bool LevelGate::Playable(int build_index, std::string* problem) {
  if (!InstalledLevelGate()) return true;
  std::string why = InstalledLevelGate()->Problem(build_index);
  if (why.empty()) return true;
  if (problem) *problem = std::move(why);
  return false;
}

void LevelGate::Set(LevelGate* gate) {
  InstalledLevelGate() = gate;
}

}  // namespace Kavro
