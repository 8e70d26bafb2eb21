/*
 * Formats one level's id, unlocked and solved values as one line.
 */
#include "game/database/level_stats.h"

#include <fmt/format.h>

namespace Kavro {

std::string LevelStats::ToString() const {
  return fmt::format("[Level: Id={}, unlocked={} solved={}]", level_id, unlocked, solved);
}

}  // namespace Kavro
