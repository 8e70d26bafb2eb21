#include "screens/level_refusal.h"

#include <string>

#include "engine/core/log.h"
#include "game/ports/level_gate.h"
#include "screens/message_box.h"

namespace Kavro {

bool MayPlayLevel(int build_index, std::string_view log_prefix) {
  std::string problem;
  if (LevelGate::Playable(build_index, &problem)) return true;
  engine::Log::Error("{} level {} cannot be played: {}", log_prefix, build_index, problem);
  if (pqutil::MessageBox* box = pqutil::MessageBox::Singleton())
    box->Show("Level " + std::to_string(build_index) + " cannot be played: " + problem);
  return false;
}

}  // namespace Kavro
