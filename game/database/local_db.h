// LocalDB: the game's interface to its level database (levels, stages, solutions, progress,
// statistics, remote configuration, versions, localisation).
//
// Only the constructor does real work: on the first launch it copies the database file packaged
// with the game (the streaming folder, see game/database/app_paths.h) into the player's persistent
// data folder. Every query and update below has a fixed answer and stores nothing; the progress
// of the sand-ball mode lives in the preference store instead. The game manager makes one
// LocalDB when it wakes and every other part reaches it through the manager. The operations the
// manager calls during play are virtual, so a test can watch them.
//
// The copy never leaves a half-written working file behind: the bytes go to a temporary file in
// the same folder, are flushed to disk and only then renamed over the working name, so a launch
// that dies or fails mid-copy simply copies again next time. The packaged file is checked first
// (game/database/level_database_file.h): one that is not an SQLite database with the expected
// tables (a folder, garbage, a truncated or foreign file) is refused, logged with its path, and not
// copied. A working copy older than the packaged one is refreshed, keeping the player's rows.
// Failures are logged, never thrown.
#pragma once

#include <optional>
#include <string>

#include "game/database/level_stats.h"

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
    // Every stage is released.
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
  // Recorded solutions are the one thing this facade keeps: the text goes into the working copy's
  // "solutions" table (one row per level, replaced), committed before the call returns. False,
  // logged, when the working copy is missing or cannot be written.
  virtual bool UpdateSolution(int level_id, const std::string& solution,
                              const std::string& last_change, int uploaded);
  // The stored solution text of `level_id`; none when nothing was recorded or it cannot be read.
  virtual std::optional<std::string> GetSolution(int level_id) const;
  std::string GetVersion(const std::string& /*name*/) const { return kVersionDate; }
  void UpdateVersion(const std::string& /*name*/, const std::string& /*last_change*/) {}
  void UpdateLocalization(const std::string& /*key*/, const std::string& /*language*/,
                          const std::string& /*val*/) {}

  int GetStageIDforLevel(int /*level_id*/) const { return 0; }
  virtual int FindNextLevelIDInStage(int /*level_id*/, bool /*checkNextStage*/) const { return 0; }
  int NextStageWillBeUnlocked() const { return 0; }
  int FindNextLevelByMe(int /*level_id*/) const { return 0; }
  int FindPrevLevelByMe(int /*level_id*/) const { return 0; }
  std::string GetAppConfigString(const std::string& /*prop*/) const { return ""; }
  // 0 whatever the default: there is no remote configuration in this game.
  virtual int GetAppConfigInt(const std::string& /*prop*/, int /*defaultValue*/) const { return 0; }
  void CheckUnlockStages(int /*playerScore*/) {}
  bool IsStageLocked(int /*stage_id*/) const { return true; }

  virtual void AddTimeSpent(int /*level_id*/, float /*timeSpent*/) {}
  void DidRestartLevel(int /*level_id*/) {}
  virtual bool DidSolveLevel(int /*level_id*/) { return false; }
  void SetLevelStars(int /*level_id*/, int /*stars*/) {}
  void SetLevelRating(int /*level_id*/, int /*rating*/) {}
  virtual void UnlockLevel(int /*level_id*/, bool /*upload*/) {}
  void LockLevel(int /*level_id*/) {}
  void UnlockAllLevels() {}
  void UploadLevelStats(const LevelStats& /*lvl*/) {}
  void CheckLevelStatsToUpload() {}
  void ReportLevelSkipped(int /*level_id*/) {}
  int GetNumberOfSolvedLevels() const { return 0; }
  int GetNumberOfStageLevels() const { return 0; }
  float GetTotalTimeSpent() const { return 0; }
  int FindNextUnsolvedLevel(int current_level_id, bool /*includeSkipped*/) const {
    return current_level_id;
  }
  std::string GetNameOfLevel(int /*level_id*/) const { return ""; }

  void SignIn() {}
  void ProcessAuthentication(bool /*success*/) {}
  void AlertOkTapped() {}
  void UnlockSolution(int /*level_id*/) {}
  void consumeSolution(int /*amount*/, int /*solutions*/) {}
  void UpdateDeviceToken(const std::string& /*deviceToken*/) {}
  bool IsUpdateAvailableOnIOS() const { return true; }

 private:
  void CopyPackagedDatabase();
  // An existing working copy with an older schema version than the packaged file is rebuilt from
  // the packaged file with the player's rows kept (LevelDatabaseFile::Refresh).
  void RefreshWorkingCopy();
  bool working_copy_present_ = false;
};

}  // namespace Kavro
