/*
 * Turns hint use and bonus balls into stars, and reads and writes the best per level in the
 * preferences.
 */
#include "screens/level_stars.h"

#include <algorithm>
#include <string>

#include "engine/prefs/player_prefs.h"

namespace Kavro {

using engine::PlayerPrefs;

int LevelStars::MarginFor(int goal) {
  // Integer division: a goal of 24 gives 4, and a goal of 4 gives 0, raised to 1.
  return std::max(1, goal / 5);
}

int LevelStars::For(bool hintUsed, int bonusBalls, int goal) {
  int stars = 3;
  if (hintUsed) --stars;
  if (bonusBalls < MarginFor(goal)) --stars;
  return std::max(1, stars);
}

void LevelStars::Store(int level, int stars) {
  const std::string key = kKey + std::to_string(level);
  if (stars > PlayerPrefs::GetInt(key, 0)) PlayerPrefs::SetInt(key, std::clamp(stars, 0, 3));
}

int LevelStars::Best(int level) {
  return std::clamp(PlayerPrefs::GetInt(kKey + std::to_string(level), 0), 0, 3);
}

}  // namespace Kavro
