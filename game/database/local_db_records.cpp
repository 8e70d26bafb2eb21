// LocalDB's puzzle answers: stages, levels and their records from the working copy, and the
// progress and statistics written to it (see local_db.h).
#include <sqlite3.h>

#include <cmath>
#include <filesystem>

#include <fmt/format.h>

#include "engine/core/fields.h"
#include "engine/core/json_file.h"
#include "engine/core/log.h"
#include "game/database/local_db.h"
#include "game/database/sqlite_connection.h"

namespace Kavro {

namespace fs = std::filesystem;

namespace {

constexpr int kReadOnly = SQLITE_OPEN_READONLY;
constexpr int kReadWrite = SQLITE_OPEN_READWRITE;

// A path that cannot be examined counts as absent, and so does a folder.
bool Present(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// The indexes follow the order of kLevelColumns: id is 0 and name is 8. A column inserted in the
// middle of that list shifts every later index here.
LocalDB::Level ReadLevel(sqlite3_stmt* st) {
  LocalDB::Level l;
  l.id = sqlite3_column_int(st, 0);
  l.stage_id = sqlite3_column_int(st, 1);
  l.sort_order = static_cast<float>(sqlite3_column_double(st, 2));
  l.creator = sqlite3_column_int(st, 3);
  l.last_change = SqliteConnection::Text(st, 4);
  l.state = sqlite3_column_int(st, 5);
  l.leveldata = SqliteConnection::Text(st, 6);
  l.uploaded = sqlite3_column_int(st, 7);
  l.name = SqliteConnection::Text(st, 8);
  return l;
}

constexpr const char* kLevelColumns =
    "id, stage_id, sort_order, creator, last_change, state, leveldata, uploaded, name";

// Levels of stages, in play order: stage by stage, each by its sort order.
constexpr const char* kPlayOrder =
    "SELECT l.id FROM levels l JOIN stages s ON s.id = l.stage_id ORDER BY s.id, l.sort_order, "
    "l.id";

}  // namespace

std::vector<LocalDB::Stage> LocalDB::GetStages() const {
  std::vector<Stage> out;
  if (!Present(persistentPath)) return out;
  SqliteConnection c(persistentPath, kReadOnly);
  c.Query(
      "SELECT id, title, last_change, state, theme_index, stagedata, required_score_to_unlock "
      "FROM stages ORDER BY id",
      {}, [&](sqlite3_stmt* st) {
        Stage s;
        s.id = sqlite3_column_int(st, 0);
        s.title = SqliteConnection::Text(st, 1);
        s.last_change = SqliteConnection::Text(st, 2);
        s.state = sqlite3_column_int(st, 3);
        s.theme_index = sqlite3_column_int(st, 4);
        s.stagedata = SqliteConnection::Text(st, 5);
        s.required_score_to_unlock = sqlite3_column_int(st, 6);
        out.push_back(std::move(s));
      });
  return out;
}

std::vector<LocalDB::Level> LocalDB::GetStageLevels(int stage_id) const {
  std::vector<Level> out;
  if (!Present(persistentPath)) return out;
  SqliteConnection c(persistentPath, kReadOnly);
  const std::string sql = fmt::format(
      "SELECT {} FROM levels WHERE stage_id = ?1 ORDER BY sort_order, id", kLevelColumns);
  c.Query(sql.c_str(), {stage_id}, [&](sqlite3_stmt* st) { out.push_back(ReadLevel(st)); });
  return out;
}

// Checks run from the outside in: file, table, row, empty record, JSON, object. Each failure
// returns its own Error, so callers need not handle exceptions from parsing.
engine::Result<LevelData> LocalDB::GetLevelData(int level_id) const {
  const std::string record = fmt::format("level {} (levels.leveldata)", level_id);
  if (!Present(persistentPath))
    return engine::Error::InFile(persistentPath,
                                 fmt::format("level {}: no level database", level_id));
  SqliteConnection c(persistentPath, kReadOnly);
  std::optional<Level> level;
  const std::string sql = fmt::format("SELECT {} FROM levels WHERE id = ?1", kLevelColumns);
  if (!c.Query(sql.c_str(), {level_id}, [&](sqlite3_stmt* st) { level = ReadLevel(st); }))
    return engine::Error::InFile(
        persistentPath,
        fmt::format("level {}: the levels table cannot be read: {}", level_id, c.error()));
  if (!level)
    return engine::Error{persistentPath, fmt::format("level {}", level_id), "id", "no such level",
                         "an id of the levels table"};
  if (level->leveldata.empty())
    return engine::Error{persistentPath, record, "leveldata", "empty", "a level record (JSON)"};
  try {
    const engine::Json j = engine::JsonFile::Parse(level->leveldata, record);
    if (!j.is_object())
      return engine::Error{persistentPath, record, "", "expected an object", "a level record"};
    LevelData data;
    engine::FieldIO io(j, record, nullptr);
    data.Fields(io);
    // Set after Fields, so the id asked for wins over one the record might carry.
    data.level_id = level_id;
    return data;
  } catch (const engine::LoadError& e) {
    return engine::Error::InFile(persistentPath, e.what());
  } catch (const std::exception& e) {
    return engine::Error{persistentPath, record, "", e.what(), "a level record (JSON)"};
  }
}

int LocalDB::GetStageIDforLevel(int level_id) const {
  if (!Present(persistentPath)) return 0;
  SqliteConnection c(persistentPath, kReadOnly);
  return static_cast<int>(
      c.Int("SELECT stage_id FROM levels WHERE id = ?1", {level_id}).value_or(0));
}

// Order within a stage is sort_order, then id. With level 10 at 1 and levels 11 and 12 both at 2,
// 10 leads to 11 and 11 to 12. After the last level the next stage is tried only when
// checkNextStage is set; 0 means no next level.
int LocalDB::FindNextLevelIDInStage(int level_id, bool checkNextStage) const {
  if (!Present(persistentPath)) return 0;
  SqliteConnection c(persistentPath, kReadOnly);
  const int stage =
      static_cast<int>(c.Int("SELECT stage_id FROM levels WHERE id = ?1", {level_id}).value_or(0));
  if (stage == 0) return 0;
  const auto next = c.Int(
      "SELECT b.id FROM levels a JOIN levels b ON b.stage_id = a.stage_id WHERE a.id = ?1 AND "
      "(b.sort_order > a.sort_order OR (b.sort_order = a.sort_order AND b.id > a.id)) ORDER BY "
      "b.sort_order, b.id LIMIT 1",
      {level_id});
  if (next) return static_cast<int>(*next);
  if (!checkNextStage) return 0;
  // Takes the nearest higher stage id that has at least one level. Only this stage is considered:
  // if it is locked the answer is 0, and later stages are not tried.
  const auto nextStage = c.Int(
      "SELECT id FROM stages WHERE id > ?1 AND id IN (SELECT stage_id FROM levels) ORDER BY "
      "id LIMIT 1",
      {stage});
  if (!nextStage || IsStageLocked(static_cast<int>(*nextStage))) return 0;
  return static_cast<int>(
      c.Int("SELECT id FROM levels WHERE stage_id = ?1 ORDER BY sort_order, id LIMIT 1",
            {*nextStage})
          .value_or(0));
}

// Nothing is queried: the value was left by the latest DidSolveLevel call and is replaced by the
// next one, so read it straight after a solve.
int LocalDB::NextStageWillBeUnlocked() const {
  return unlockedByLastSolve_;
}

// A missing file or unknown stage counts as locked. A stage that requires 5 is locked at 4 solved
// levels and open at 5; one that requires 0 is open from the start.
bool LocalDB::IsStageLocked(int stage_id) const {
  if (!Present(persistentPath)) return true;
  SqliteConnection c(persistentPath, kReadOnly);
  const auto required =
      c.Int("SELECT required_score_to_unlock FROM stages WHERE id = ?1", {stage_id});
  if (!required) return true;
  return GetNumberOfSolvedLevels() < *required;
}

// A level is open by its own unlocked mark or, without one, by being the first of an open stage,
// so a new player can start with no statistics stored.
bool LocalDB::IsLevelUnlocked(int level_id) const {
  if (GetLevelStats(level_id).unlocked) return true;
  const int stage = GetStageIDforLevel(level_id);
  if (stage == 0 || IsStageLocked(stage)) return false;
  const auto levels = GetStageLevels(stage);
  return !levels.empty() && levels.front().id == level_id;
}

LevelStats LocalDB::GetLevelStats(int level_id) const {
  LevelStats s;
  s.level_id = level_id;
  if (!Present(persistentPath)) return s;
  SqliteConnection c(persistentPath, kReadOnly);
  c.Query(
      "SELECT unlocked, solved, solution_unlocked, p1, p2, p3, time_spent, restarts, "
      "solved_times, stars, uploaded FROM level_stats WHERE level_id = ?1",
      {level_id}, [&](sqlite3_stmt* st) {
        // The pointers stand in the order of the SELECT list, and the loop's 11 is the length of
        // both. Adding a column means changing all three.
        int* fields[] = {&s.unlocked,     &s.solved, &s.solution_unlocked, &s.p1,
                         &s.p2,           &s.p3,     &s.time_spent,        &s.restarts,
                         &s.solved_times, &s.stars,  &s.uploaded};
        for (int k = 0; k < 11; ++k) *fields[k] = sqlite3_column_int(st, k);
      });
  return s;
}

// column and sql_value become part of the SQL text, so they must be fixed strings from the code; a
// variable value travels in arg as ?2. Increments such as "restarts + 1" are computed by SQLite
// inside the UPDATE.
bool LocalDB::WriteStat(int level_id, const char* column, const char* sql_value,
                        long long arg) const {
  if (!Present(persistentPath)) {
    engine::Log::Error("LocalDB: no working copy at {}; level {}'s {} is not stored",
                       persistentPath, level_id, column);
    return false;
  }
  SqliteConnection c(persistentPath, kReadWrite);
  // The row is made with zeros first, then the one column changes: a kill between the two
  // leaves only a row of zeros, which reads as no statistics.
  const std::string sql =
      fmt::format("UPDATE level_stats SET {} = {} WHERE level_id = ?1", column, sql_value);
  if (c.Query("INSERT OR IGNORE INTO level_stats (level_id) VALUES (?1)", {level_id}) &&
      c.Query(sql.c_str(), {level_id, arg}))
    return true;
  engine::Log::Error("LocalDB: storing level {}'s {} failed: {}", level_id, column, c.error());
  return false;
}

// NaN, infinite, zero and negative times are dropped before lround, which has no defined result
// for the first two. Rounding is to the nearest second: 2.5 adds 3 and 0.4 adds 0.
void LocalDB::AddTimeSpent(int level_id, float timeSpent) {
  if (!std::isfinite(timeSpent) || timeSpent <= 0) return;
  WriteStat(level_id, "time_spent", "time_spent + ?2", std::lround(timeSpent));
}

void LocalDB::DidRestartLevel(int level_id) {
  WriteStat(level_id, "restarts", "restarts + 1", 0);
}

bool LocalDB::DidSolveLevel(int level_id) {
  const bool first = GetLevelStats(level_id).solved == 0;
  const int solvedBefore = GetNumberOfSolvedLevels();
  WriteStat(level_id, "solved_times", "solved_times + 1", 0);
  // solved_times grows on each solve, but solved is written on the first one alone. True therefore
  // means a first solve that was stored.
  if (!first || !WriteStat(level_id, "solved", "1", 0)) {
    unlockedByLastSolve_ = 0;
    return false;
  }
  WriteStat(level_id, "unlocked", "1", 0);
  unlockedByLastSolve_ = 0;
  // Finds a stage whose threshold this solve reaches: with 4 solved before, one requiring 5
  // matches, one requiring 4 was open already and one requiring 6 is still out of reach. If
  // several match, the highest id wins.
  for (const Stage& s : GetStages())
    if (s.required_score_to_unlock > solvedBefore && s.required_score_to_unlock <= solvedBefore + 1)
      unlockedByLastSolve_ = s.id;
  return true;
}

// The new value replaces the old one even when it is lower; no maximum is kept here.
void LocalDB::SetLevelStars(int level_id, int stars) {
  WriteStat(level_id, "stars", "?2", stars);
}

void LocalDB::SetLevelRating(int level_id, int rating) {
  WriteStat(level_id, "p2", "?2", rating);
}

void LocalDB::UnlockLevel(int level_id, bool /*upload*/) {
  // 0 is how the lookups say no level; without this test such a result would create a statistics
  // row for level 0.
  if (level_id == 0) return;
  WriteStat(level_id, "unlocked", "1", 0);
}

void LocalDB::LockLevel(int level_id) {
  WriteStat(level_id, "unlocked", "0", 0);
}

void LocalDB::UnlockAllLevels() {
  if (!Present(persistentPath)) return;
  SqliteConnection c(persistentPath, kReadWrite);
  // One statement covers every level, so a failure leaves none changed. WHERE true is needed by
  // SQLite's parser, which could otherwise take ON CONFLICT for a join condition.
  if (!c.Query("INSERT INTO level_stats (level_id, unlocked) SELECT id, 1 FROM levels WHERE "
               "true ON CONFLICT(level_id) DO UPDATE SET unlocked = 1",
               {}))
    engine::Log::Error("LocalDB: unlocking every level failed: {}", c.error());
}

// solved is left alone, so a skipped level opens for play but does not count towards the next
// stage's threshold.
void LocalDB::ReportLevelSkipped(int level_id) {
  if (level_id == 0) return;
  WriteStat(level_id, "p1", "1", 0);
  WriteStat(level_id, "unlocked", "1", 0);
}

bool LocalDB::WasLevelSkipped(int level_id) const {
  return GetLevelStats(level_id).p1 != 0;
}

void LocalDB::UnlockSolution(int level_id) {
  WriteStat(level_id, "solution_unlocked", "1", 0);
}

int LocalDB::GetNumberOfSolvedLevels() const {
  if (!Present(persistentPath)) return 0;
  SqliteConnection c(persistentPath, kReadOnly);
  // The join leaves out statistics of levels that are not in levels, so such rows do not help to
  // open a stage.
  return static_cast<int>(
      c.Int("SELECT COUNT(*) FROM level_stats s JOIN levels l ON l.id = s.level_id WHERE s.solved "
            "<> 0",
            {})
          .value_or(0));
}

int LocalDB::GetNumberOfStageLevels() const {
  if (!Present(persistentPath)) return 0;
  SqliteConnection c(persistentPath, kReadOnly);
  return static_cast<int>(
      c.Int("SELECT COUNT(*) FROM levels l JOIN stages s ON s.id = l.stage_id", {}).value_or(0));
}

float LocalDB::GetTotalTimeSpent() const {
  if (!Present(persistentPath)) return 0;
  SqliteConnection c(persistentPath, kReadOnly);
  return static_cast<float>(c.Int("SELECT SUM(time_spent) FROM level_stats", {}).value_or(0));
}

// Searches forward from the current level without wrapping round, so earlier unsolved levels are
// not found. With order 1, 2, 3, 4, current 2, 3 skipped and 4 unsolved, includeSkipped false
// gives 4 and true gives 3. The current id comes back when nothing is found or when it is not in
// the order.
int LocalDB::FindNextUnsolvedLevel(int current_level_id, bool includeSkipped) const {
  if (!Present(persistentPath)) return current_level_id;
  SqliteConnection c(persistentPath, kReadOnly);
  std::vector<int> order;
  c.Query(kPlayOrder, {}, [&](sqlite3_stmt* st) { order.push_back(sqlite3_column_int(st, 0)); });
  bool after = false;
  for (int id : order) {
    if (after) {
      const LevelStats s = GetLevelStats(id);
      if (!s.solved && (includeSkipped || !s.p1)) return id;
    }
    if (id == current_level_id) after = true;
  }
  return current_level_id;
}

std::string LocalDB::GetNameOfLevel(int level_id) const {
  if (!Present(persistentPath)) return "";
  SqliteConnection c(persistentPath, kReadOnly);
  std::string name;
  c.Query("SELECT name FROM levels WHERE id = ?1", {level_id},
          [&](sqlite3_stmt* st) { name = SqliteConnection::Text(st, 0); });
  return name;
}

}  // namespace Kavro
