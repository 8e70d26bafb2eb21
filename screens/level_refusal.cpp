/*
 * Asks the level gate about one level and turns its answer into a bool. A refusal is logged even
 * when no message box exists to show it, and the caller still gets false.
 */
#include "screens/level_refusal.h"

#include <string>

#include "engine/core/log.h"
#include "game/ports/level_gate.h"
#include "screens/message_box.h"

namespace Kavro {

bool MayPlayLevel(int build_index, std::string_view log_prefix) {
  const engine::Status playable = LevelGate::Playable(build_index);
  if (playable) return true;
  const std::string problem = playable.error().Text();
  engine::Log::Error("{} level {} cannot be played: {}", log_prefix, build_index, problem);
  if (pqutil::MessageBox* box = pqutil::MessageBox::Singleton())
    box->Show("Level " + std::to_string(build_index) + " cannot be played: " + problem);
  return false;
}

}  // namespace Kavro
