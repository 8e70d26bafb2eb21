// Every preference key the game keeps, with its kind and the values it may hold: the one table
// the session declares to the preference store before it opens the player's save
// (engine/prefs/pref_key_rules.h says what the store does with a value outside its rule). A key
// the game starts to keep is added here; the session tests fail on a stored key without a rule.
#pragma once

#include <vector>

#include "engine/prefs/pref_key_rules.h"

namespace kavro_app {

// The most levels a stored level figure ("data", "data_furthest", "level_id") may name: far
// beyond what ships, so a longer game of a later version still resumes.
inline constexpr int kMostLevels = 100000;

std::vector<engine::PrefKeyRule> PreferenceRules();

}  // namespace kavro_app
