// LevelRules: which levels the level check holds to the cheap-dig families and the avoidance
// trial, read from a JSON file (tools/level_check/level_rules.json):
//   {"planned": [11, 21, 25, ...], "why": "..."}
// "planned" lists the build indices of the levels designed so that a plan is needed. The other
// levels still play those trials; the check reports their results and names the levels it did not
// hold to them, so a level leaves the list only by a visible edit of this file.
#pragma once

#include <filesystem>
#include <set>

#include "engine/core/result.h"

namespace kavro_tools {

engine::Result<std::set<int>> LoadPlannedLevels(const std::filesystem::path& file);

}  // namespace kavro_tools
