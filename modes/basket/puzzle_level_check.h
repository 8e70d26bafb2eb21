// PuzzleLevelCheck: whether a puzzle level from the level database can be played, asked by the
// stage screen for each of its cells: a level whose record is malformed or names an unknown
// obstacle type, whose piece has no template, or that has no readable recorded solution (the
// hint plays it) is unavailable. The problem names the level, the record and the field
// ("level 7 (levels.leveldata): obstacles[2].type: no template basket/Turbine").
#pragma once

#include <string>

#include "engine/core/resources.h"
#include "game/database/local_db.h"

namespace Kavro {

struct PuzzleLevelCheck {
  // "" when the level can be played.
  static std::string Problem(const LocalDB& db, engine::Resources& resources, int level_id);
};

}  // namespace Kavro
