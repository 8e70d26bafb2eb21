// LocalDB: the game's interface to its level database (levels, stages, solutions, progress,
// statistics, remote configuration, versions, localisation).
//
// The constructor copies the database file packaged with the game (the streaming folder, see
// game/database/app_paths.h) into the player's persistent data folder on the first launch; every
// later call works on that working copy. The puzzle mode's stages, levels (their LevelData
// records) and recorded solutions are read from it, and the puzzle progress and statistics
// (level_stats: unlocked, solved, solve count, time spent, restarts, skips, stars, rating) are
// written to it, each write committed before the call returns. The sand-ball mode keeps its
// progress in the preference store instead. The remote-configuration, version, sync and account
// calls keep their fixed answers: the game has no server. The game manager makes one LocalDB
// when it wakes and every other part reaches it through the manager. The operations the manager
// calls during play are virtual, so a test can watch them.
//
// The copy never leaves a half-written working file behind: the bytes go to a temporary file in
// the same folder, are flushed to disk and only then renamed over the working name, so a launch
// that dies or fails mid-copy simply copies again next time. The packaged file is checked first
// (game/database/level_database_file.h): one that is not an SQLite database with the expected
// tables (a folder, garbage, a truncated or foreign file) is refused, logged with its path, and not
// copied. A working copy older than the packaged one is refreshed, keeping the player's rows.
// Failures are logged, never thrown: a query the working copy cannot answer gives the answer of an
// empty database.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "game/database/level_stats.h"
#include "game/records/level_data.h"

namespace Kavro {

class LocalDB {
 public:
  struct Level {
    int id = 0;
    int stage_id = 0;
    float sort_order = 0;
    int creator = 0;
    std::string last_change;
    int state = 0;
    std::string leveldata;  // the serialized level record
    int uploaded = 0;
    std::string name;  // shown on the level plate and the level cell
    // "[level id: Id=3, creator=7]"
    std::string ToString() const;
  };

  struct LevelSolution {
    int level_id = 0;
    std::string solution;  // the serialized recorded solution
    std::string last_change;
    int uploaded = 0;
  };

  struct Stage {
    int id = 0;
    std::string title;
    std::string last_change;
    int state = 0;  // 1: a test stage
    int theme_index = 0;
    std::string stagedata;
    int required_score_to_unlock = 0;
    // "[stage id: Id=2": the text has no closing bracket; log readers match it as it is.
    std::string ToString() const;
    // Every stage is released. NeedToUpdateAppVersion keeps its old answer; nothing reads it.
    bool NeedToUpdateAppVersion() const { return true; }
    bool IsReleased() const { return true; }
    int SecondsTilRelease() const { return 0; }
  };

  struct app_config {
    std::string prop;
    std::string val;
  };
  struct Version {
    std::string name;
    std::string last_change;
  };
  struct LocalizationLanguage {
    std::string key;
    std::string language;
    std::string val;
  };
  struct LevelSum {
    int levelSum = 0;
  };
  struct SpentTimeSum {
    float spentTimeSum = 0;
  };

  static constexpr int kDeviceTypeAndroid = 2;
  static constexpr const char* kVersionDate = "2019-01-01 00:00:00";
  // Suffix of the temporary file the copy is written to before it takes the working name.
  static constexpr const char* kPartialSuffix = ".partial";

  // Logs both paths, then copies the packaged file when the working copy is missing and stores
  // the preference "last_login" = GameGlobals::streaming_db_date after an attempted copy.
  LocalDB(std::string databaseName, std::string user_id, std::string server_url_in);
  virtual ~LocalDB() = default;

  std::string user_id = "0";
  bool isBetaTester = false;
  int device_type = kDeviceTypeAndroid;
  std::string databaseName;
  bool isAdmin = false;
  bool isAnalyst = false;
  std::string streamingPath;   // the packaged copy: <streaming folder>/<databaseName>
  std::string persistentPath;  // the working copy: <persistent folder>/<databaseName>
  bool gamecenter_authenticated = false;
  std::string server_url;

  // Whether the constructor found a working copy or wrote one (false when the copy failed).
  bool workingCopyPresent() const { return working_copy_present_; }

  void SyncLevelsWithStreamingDB() {}
  void SyncLevels(const std::string& /*last_sync*/) {}
  void SyncStages(const std::string& /*last_sync*/) {}
  void SyncAppConfig() {}
  // Builds an empty signed form and sends nothing.
  void SyncSolutions(const std::string& last_sync);
  void ResetDB() {}
  void ExecuteNonQuery(const std::string& /*query*/) {}

  // Checks that user_id is a decimal integer (the creator id of a new level) and stores nothing.
  // A user id that is not one is logged as an error and gives false; the game carries on.
  bool InsertNewLevel(int level_id, int stage_id, float sort_order, int state);
  void UpdateLevel(int /*level_id*/, int /*stage_id*/, float /*sort_order*/, int /*creator*/,
                   const std::string& /*last_change*/, int /*state*/,
                   const std::string& /*leveldata*/, int /*uploaded*/) {}
  void UpdateLevelData(int /*level_id*/, const std::string& /*leveldata*/, int /*uploaded*/) {}
  void UpdateStage(int /*stage_id*/, const std::string& /*title*/,
                   const std::string& /*last_change*/, int /*state*/, int /*theme_index*/,
                   const std::string& /*stagedata*/, int /*required_score_to_unlock*/) {}
  // A recorded solution of a puzzle level: the text goes into the working copy's "solutions"
  // table (one row per level, replaced), committed before the call returns. False, logged, when
  // the working copy is missing or cannot be written.
  virtual bool UpdateSolution(int level_id, const std::string& solution,
                              const std::string& last_change, int uploaded);
  // The solution text of puzzle level `level_id`; none when there is none or it cannot be read.
  virtual std::optional<std::string> GetSolution(int level_id) const;
  // The same for a sand-ball scene, by its build index, in the table "scene_solutions": the
  // puzzle's level ids and the scenes' build indexes are two numberings, kept apart. An older
  // recording stored under a build index that names no puzzle level is still found.
  virtual bool UpdateSceneSolution(int build_index, const std::string& solution,
                                   const std::string& last_change);
  virtual std::optional<std::string> GetSceneSolution(int build_index) const;
  static constexpr const char* kLevelSolutions = "solutions";
  static constexpr const char* kSceneSolutions = "scene_solutions";
  std::string GetVersion(const std::string& /*name*/) const { return kVersionDate; }
  void UpdateVersion(const std::string& /*name*/, const std::string& /*last_change*/) {}
  void UpdateLocalization(const std::string& /*key*/, const std::string& /*language*/,
                          const std::string& /*val*/) {}

  // Stages and levels of the puzzle, in stage order and in each stage's sort order.
  std::vector<Stage> GetStages() const;
  std::vector<Level> GetStageLevels(int stage_id) const;
  // The level's record, parsed and checked; the error names the level, the record and the field
  // (a level that is missing, has no record, a malformed one, an unknown obstacle type).
  engine::Result<LevelData> GetLevelData(int level_id) const;
  // The stage the level belongs to; 0 when it is no level of a stage.
  int GetStageIDforLevel(int level_id) const;
  // The level after `level_id` in its stage; at a stage's last level, the first level of the next
  // stage when `checkNextStage` and that stage is unlocked; 0 when there is none.
  virtual int FindNextLevelIDInStage(int level_id, bool checkNextStage) const;
  // The stage the last first solve unlocked (its required score was just reached), else 0.
  int NextStageWillBeUnlocked() const;
  int FindNextLevelByMe(int /*level_id*/) const { return 0; }
  int FindPrevLevelByMe(int /*level_id*/) const { return 0; }
  std::string GetAppConfigString(const std::string& /*prop*/) const { return ""; }
  // 0 whatever the default: there is no remote configuration in this game.
  virtual int GetAppConfigInt(const std::string& /*prop*/, int /*defaultValue*/) const { return 0; }
  void CheckUnlockStages(int /*playerScore*/) {}
  // A stage is locked while fewer levels are solved than its required score; an unknown stage is.
  bool IsStageLocked(int stage_id) const;
  // A level can be played: it was unlocked, or it opens an unlocked stage.
  bool IsLevelUnlocked(int level_id) const;
  // The statistics row of the level (zeros when it has none).
  LevelStats GetLevelStats(int level_id) const;

  virtual void AddTimeSpent(int level_id, float timeSpent);
  void DidRestartLevel(int level_id);
  // Counts a solve; true when it is the level's first.
  virtual bool DidSolveLevel(int level_id);
  void SetLevelStars(int level_id, int stars);
  // The player's rating of the level, kept in the statistics column p2.
  void SetLevelRating(int level_id, int rating);
  // Id 0 names no level and changes nothing.
  virtual void UnlockLevel(int level_id, bool upload);
  void LockLevel(int level_id);
  void UnlockAllLevels();
  void UploadLevelStats(const LevelStats& /*lvl*/) {}
  void CheckLevelStatsToUpload() {}
  // Marks the level skipped (statistics column p1) and unlocked.
  void ReportLevelSkipped(int level_id);
  bool WasLevelSkipped(int level_id) const;
  int GetNumberOfSolvedLevels() const;
  int GetNumberOfStageLevels() const;
  float GetTotalTimeSpent() const;
  // The first unsolved level after `current_level_id` (skipped ones only when `includeSkipped`),
  // else `current_level_id`.
  int FindNextUnsolvedLevel(int current_level_id, bool includeSkipped) const;
  std::string GetNameOfLevel(int level_id) const;

  void SignIn() {}
  void ProcessAuthentication(bool /*success*/) {}
  void AlertOkTapped() {}
  void UnlockSolution(int level_id);
  void consumeSolution(int /*amount*/, int /*solutions*/) {}
  void UpdateDeviceToken(const std::string& /*deviceToken*/) {}
  bool IsUpdateAvailableOnIOS() const { return true; }

 private:
  void CopyPackagedDatabase();
  // An existing working copy with an older schema version than the packaged file is rebuilt from
  // the packaged file with the player's rows kept (LevelDatabaseFile::Refresh).
  void RefreshWorkingCopy();
  // Sets `column` of the level's statistics row (made when missing) to `sql_value`, an SQL
  // expression that may read the column and ?2 (= `arg`); false, logged, when the working copy
  // cannot take it.
  bool WriteSolution(const char* table, int level_id, const std::string& solution,
                     const std::string& last_change, int uploaded);
  std::optional<std::string> ReadSolution(const char* table, int level_id, bool notALevel) const;
  bool WriteStat(int level_id, const char* column, const char* sql_value, long long arg) const;
  bool working_copy_present_ = false;
  int unlockedByLastSolve_ = 0;
};

}  // namespace Kavro
