/*
 * Puts a working copy of the level database in place when a LocalDB is built, and afterwards keeps
 * recorded solutions in it. The constructor derives both paths and then takes one of three routes:
 * a regular file is checked and perhaps refreshed, another kind of entry is left alone, and a
 * missing file is copied from the package. Solution calls do not consult working_copy_present_;
 * each one tests persistentPath again and opens its own connection. The public solution methods
 * differ just in table and flags and meet in WriteSolution and ReadSolution.
 */
#include "game/database/local_db.h"

#include "game/server/www_form_with_checksum.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

#include <fmt/format.h>
#include <sqlite3.h>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "game/database/app_paths.h"
#include "game/database/level_database_file.h"
#include "game/records/game_globals.h"

namespace Kavro {

namespace fs = std::filesystem;

namespace {

// The whole packaged file, or nothing when it is missing, unreadable or empty.
std::optional<std::vector<char>> ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An empty file counts as unreadable, so a working copy of zero bytes is not written.
  if (in.bad() || bytes.empty()) return std::nullopt;
  return bytes;
}

// Reads errno when called, so it has to follow the failed call directly, before another call can
// overwrite the value.
std::string ErrnoText(const char* what, const fs::path& file) {
  return fmt::format("{} {}: {}", what, file.string(), std::strerror(errno));
}

// Writes `bytes` to `target` so that `target` is either absent or complete: a temporary file in
// the same folder is written and flushed to disk, then renamed over `target` (atomic on one file
// system), then the folder is flushed so the new name survives a power cut. On failure the
// temporary file is removed and the error text returned.
std::optional<std::string> WriteFileAtomically(const fs::path& target,
                                               const std::vector<char>& bytes) {
  std::error_code ec;
  const fs::path folder = target.parent_path();
  if (!folder.empty()) {
    fs::create_directories(folder, ec);
    if (ec) return fmt::format("cannot create folder {}: {}", folder.string(), ec.message());
  }
  const fs::path temp = fs::path(target.string() + LocalDB::kPartialSuffix);
  // A temporary file left by an earlier launch that died is garbage: start over.
  fs::remove(temp, ec);

  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return ErrnoText("cannot create", temp);
  std::optional<std::string> error;
  size_t written = 0;
  // write may take fewer bytes than offered: if it accepts 4096 of 10000, the next round starts at
  // offset 4096 and offers 5904.
  while (!error && written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A return of 0 sets no errno, so EIO is put there to give ErrnoText a defined reason.
      if (n == 0) errno = EIO;
      error = ErrnoText("cannot write", temp);
    } else {
      written += static_cast<size_t>(n);
    }
  }
  // The data must reach the disk before the rename, or a power cut could leave the final name on
  // an incomplete file.
  if (!error && ::fsync(fd) != 0) error = ErrnoText("cannot flush", temp);
  // close runs after a failed write too, so the descriptor is not leaked, and the earlier error is
  // the one kept.
  if (::close(fd) != 0 && !error) error = ErrnoText("cannot close", temp);
  if (!error && ::rename(temp.c_str(), target.c_str()) != 0)
    error = ErrnoText("cannot rename to", target);
  if (error) {
    fs::remove(temp, ec);
    return error;
  }
  // By now the target is complete under its name, so a folder that cannot be opened or flushed is
  // not reported as a failure.
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return std::nullopt;
}

}  // namespace

std::string LocalDB::Level::ToString() const {
  return fmt::format("[level id: Id={}, creator={}]", id, creator);
}

std::string LocalDB::Stage::ToString() const {
  return fmt::format("[stage id: Id={}", id);
}

LocalDB::LocalDB(std::string databaseName_in, std::string user_id_in, std::string server_url_in)
    : user_id(std::move(user_id_in)),
      databaseName(std::move(databaseName_in)),
      server_url(std::move(server_url_in)) {
#ifndef NDEBUG
  isBetaTester = true;
#endif
  streamingPath = (AppPaths::StreamingAssetsPath() / databaseName).string();
  persistentPath = (AppPaths::PersistentDataPath() / databaseName).string();
  engine::Log::Info("LocalDB: streamingPath:{}", streamingPath);
  engine::Log::Info("LocalDB: PersistentPath:{}", persistentPath);

  std::error_code ec;
  if (fs::is_regular_file(persistentPath, ec)) {
    engine::Log::Info("LocalDB: db was found in persistentPath");
    working_copy_present_ = true;
    RefreshWorkingCopy();
    return;
  }
  if (fs::exists(persistentPath, ec)) {
    // Whatever stands under the working name (a folder, say) is the player's; it is not removed.
    engine::Log::Error("LocalDB: the working copy {} is not a file; the level database is not used",
                       persistentPath);
    return;
  }
  CopyPackagedDatabase();
}

void LocalDB::RefreshWorkingCopy() {
  // Version expects a file that passed Problem, so both files are checked before their versions
  // are read. A damaged working copy ends here and is not replaced by the packaged one.
  if (auto problem = LevelDatabaseFile::Problem(persistentPath)) {
    engine::Log::Warning("LocalDB: the working copy {} {}; it is kept as it is", persistentPath,
                         *problem);
    return;
  }
  if (fs::exists(streamingPath) && LevelDatabaseFile::Problem(streamingPath)) return;
  const int have = LevelDatabaseFile::Version(persistentPath);
  const int packaged = fs::exists(streamingPath) ? LevelDatabaseFile::Version(streamingPath) : 0;
  // With 5 here and 6 in the package the refresh runs; with 6 and 6, or 7 and 6, the working copy
  // stays.
  if (have >= packaged) return;
  if (auto error = LevelDatabaseFile::Refresh(streamingPath, persistentPath))
    engine::Log::Error("LocalDB: {}", *error);
  else
    engine::Log::Info("LocalDB: db refreshed from version {} to {}, keeping the player's rows",
                      have, packaged);
}

void LocalDB::CopyPackagedDatabase() {
  engine::Log::Info("LocalDB: db was not in persistentPath, copy now!");
  std::optional<std::vector<char>> bytes;
  std::error_code ec;
  if (!fs::exists(streamingPath, ec))
    bytes = std::nullopt;
  else if (auto problem = LevelDatabaseFile::Problem(streamingPath))
    engine::Log::Error("LocalDB: the packaged database {} {}; it is not copied", streamingPath,
                       *problem);
  else
    bytes = ReadAll(streamingPath);
  engine::Log::Info("LocalDB: db loaded");
  if (bytes) {
    engine::Log::Info("LocalDB: bytes:{}", bytes->size());
    if (auto error = WriteFileAtomically(persistentPath, *bytes))
      engine::Log::Error("LocalDB: Copy Fail with Exception {}", *error);
    else
      working_copy_present_ = true;
  } else {
    engine::Log::Error("LocalDB: Could not load DataBase from streaming assets ({})",
                       streamingPath);
  }
  engine::Log::Info("LocalDB: db written");
  engine::PlayerPrefs::SetString("last_login", std::string(GameGlobals::streaming_db_date));
}

bool LocalDB::InsertNewLevel(int level_id, int /*stage_id*/, float /*sort_order*/, int /*state*/) {
  long long creator = 0;
  const char* first = user_id.data();
  const char* last = first + user_id.size();
  // from_chars stops at the first character that does not fit, so both results are tested: "12a"
  // leaves end before last, while an empty or too large number sets err. A leading minus passes, a
  // plus or a space does not.
  const auto [end, err] = std::from_chars(first, last, creator);
  if (err != std::errc() || end != last) {
    engine::Log::Error("LocalDB: InsertNewLevel {}: user_id '{}' is not a decimal number", level_id,
                       user_id);
    return false;
  }
  return true;
}

void LocalDB::SyncSolutions(const std::string& /*last_sync*/) {
  [[maybe_unused]] const WWWFormWithChecksum form;
}

namespace {

// One connection per call: solutions are written once per recording and read once per level.
struct Connection {
  sqlite3* db = nullptr;
  explicit Connection(const std::string& path, int flags) {
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
      // SQLite usually hands out a handle even when opening fails, and it must be closed. The null
      // afterwards tells callers of the failure and makes the destructor's close do nothing.
      sqlite3_close(db);
      db = nullptr;
    }
    // Waits up to a second for another connection's lock before a statement gives up as busy.
    if (db) sqlite3_busy_timeout(db, 1000);
  }
  ~Connection() { sqlite3_close(db); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
};

// SQL cannot bind a table name, so it is formatted in and must come from the class's own
// constants. The primary key allows one row per id, which INSERT OR REPLACE relies on.
std::string SolutionsTable(const char* table) {
  return fmt::format(
      "CREATE TABLE IF NOT EXISTS {} (level_id INTEGER PRIMARY KEY, solution TEXT NOT NULL, "
      "last_change TEXT NOT NULL, uploaded INTEGER NOT NULL DEFAULT 0)",
      table);
}

}  // namespace

bool LocalDB::UpdateSolution(int level_id, const std::string& solution,
                             const std::string& last_change, int uploaded) {
  return WriteSolution(kLevelSolutions, level_id, solution, last_change, uploaded);
}

// The build index goes into the level_id column, but of a separate table, so it cannot overwrite
// the solution of a level with the same number.
bool LocalDB::UpdateSceneSolution(int build_index, const std::string& solution,
                                  const std::string& last_change) {
  return WriteSolution(kSceneSolutions, build_index, solution, last_change, 0);
}

std::optional<std::string> LocalDB::GetSolution(int level_id) const {
  return ReadSolution(kLevelSolutions, level_id, false);
}

std::optional<std::string> LocalDB::GetSceneSolution(int build_index) const {
  if (auto text = ReadSolution(kSceneSolutions, build_index, false)) return text;
  // Recordings of earlier versions stand in the level table under the build index.
  return ReadSolution(kLevelSolutions, build_index, true);
}

bool LocalDB::WriteSolution(const char* table, int level_id, const std::string& solution,
                            const std::string& last_change, int uploaded) {
  std::error_code ec;
  if (!fs::is_regular_file(persistentPath, ec)) {
    engine::Log::Error("LocalDB: no working copy at {}; the solution of level {} is not stored",
                       persistentPath, level_id);
    return false;
  }
  Connection c(persistentPath, SQLITE_OPEN_READWRITE);
  if (!c.db ||
      sqlite3_exec(c.db, SolutionsTable(table).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    engine::Log::Error("LocalDB: cannot open {} to store the solution of level {}: {}",
                       persistentPath, level_id, c.db ? sqlite3_errmsg(c.db) : "open failed");
    return false;
  }
  sqlite3_stmt* st = nullptr;
  const std::string sql = fmt::format(
      "INSERT OR REPLACE INTO {} (level_id, solution, last_change, uploaded) "
      "VALUES (?1, ?2, ?3, ?4)",
      table);
  bool ok = sqlite3_prepare_v2(c.db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK;
  // The chain stops at the first failure, so nothing is bound to a statement that was not
  // prepared. No transaction is opened, so SQLITE_DONE means the row is already committed.
  ok = ok && sqlite3_bind_int(st, 1, level_id) == SQLITE_OK &&
       sqlite3_bind_text(st, 2, solution.data(), static_cast<int>(solution.size()),
                         SQLITE_TRANSIENT) == SQLITE_OK &&
       sqlite3_bind_text(st, 3, last_change.data(), static_cast<int>(last_change.size()),
                         SQLITE_TRANSIENT) == SQLITE_OK &&
       sqlite3_bind_int(st, 4, uploaded) == SQLITE_OK && sqlite3_step(st) == SQLITE_DONE;
  if (!ok)
    engine::Log::Error("LocalDB: storing the solution of level {} failed: {}", level_id,
                       sqlite3_errmsg(c.db));
  // Finalizing has to precede the Connection's destructor, as sqlite3_close refuses a handle with
  // open statements; a null statement is allowed.
  sqlite3_finalize(st);
  return ok;
}

// Missing file, missing table and missing row all give nothing, without a log line, since a level
// with no recording is an ordinary case.
std::optional<std::string> LocalDB::ReadSolution(const char* table, int level_id,
                                                 bool notALevel) const {
  std::error_code ec;
  if (!fs::is_regular_file(persistentPath, ec)) return std::nullopt;
  Connection c(persistentPath, SQLITE_OPEN_READONLY);
  if (!c.db) return std::nullopt;
  sqlite3_stmt* st = nullptr;
  std::optional<std::string> out;
  // With notALevel set, index 4 finds nothing if levels has an id 4, because that row is the
  // level's own solution; a row for index 900 with no such level is returned.
  const std::string sql =
      fmt::format("SELECT solution FROM {} WHERE level_id = ?1{}", table,
                  notALevel ? " AND level_id NOT IN (SELECT id FROM levels)" : "");
  if (sqlite3_prepare_v2(c.db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_bind_int(st, 1, level_id) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    // The text belongs to the statement and dies with sqlite3_finalize, so it is copied out by its
    // byte length.
    if (text) out = std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, 0)));
  }
  sqlite3_finalize(st);
  return out;
}

}  // namespace Kavro
