// PlayerData: the player's progress record, created once per game manager, kept in the
// preference store. Every change is written to the store before the call returns.
//
// Keys: "score" (int, default 0), "solutions" (int, default GameGlobals::solutionsFromStart) and
// "level_id" (int, written only: a new record always starts at level 1). A stored value of the
// wrong type or out of range reads as the default; the store's own failure handling applies.
#pragma once

namespace Kavro {

class PlayerData {
 public:
  static constexpr const char* kScoreKey = "score";
  static constexpr const char* kSolutionsKey = "solutions";
  static constexpr const char* kLevelIdKey = "level_id";

  int level_id = 1;   // level being played
  int score = 0;      // levels solved
  int solutions = 0;  // hint solutions owned

  PlayerData() { Init(); }

  // level_id 1 (the stored "level_id" is not read back); score and solutions from the store.
  void Init();
  void LevelSolved();
  void SetScore(int score_in);
  // Deletes every key of the preference store (not only this record's), then Init().
  void ResetScoreAndClearPrefs();
  // Negative amounts take solutions away.
  void AddSolutions(int amount);
  void SetSolutions(int total);
  void EnterNewLevel(int level_id_in);
};

}  // namespace Kavro
