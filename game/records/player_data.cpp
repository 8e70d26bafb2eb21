#include "game/records/player_data.h"

#include <limits>

#include "engine/prefs/player_prefs.h"
#include "game/records/game_globals.h"

namespace Kavro {
namespace {

// Counters clamp at the ends of int instead of wrapping: a stored value near the limit (a damaged
// or edited store) must not turn into a negative score or solution count.
int SaturatingAdd(int a, int b) {
  if (b > 0 && a > std::numeric_limits<int>::max() - b) return std::numeric_limits<int>::max();
  if (b < 0 && a < std::numeric_limits<int>::min() - b) return std::numeric_limits<int>::min();
  return a + b;
}

}  // namespace

void PlayerData::Init() {
  level_id = 1;
  score = engine::PlayerPrefs::GetInt(kScoreKey, 0);
  solutions = engine::PlayerPrefs::GetInt(kSolutionsKey, GameGlobals::solutionsFromStart);
}

void PlayerData::LevelSolved() {
  SetScore(SaturatingAdd(score, 1));
}

void PlayerData::SetScore(int score_in) {
  score = score_in;
  engine::PlayerPrefs::SetInt(kScoreKey, score);
}

void PlayerData::ResetScoreAndClearPrefs() {
  engine::PlayerPrefs::DeleteAll();
  Init();
}

void PlayerData::AddSolutions(int amount) {
  SetSolutions(SaturatingAdd(solutions, amount));
}

void PlayerData::SetSolutions(int total) {
  solutions = total;
  engine::PlayerPrefs::SetInt(kSolutionsKey, solutions);
}

void PlayerData::EnterNewLevel(int level_id_in) {
  level_id = level_id_in;
  engine::PlayerPrefs::SetInt(kLevelIdKey, level_id);
}

}  // namespace Kavro
