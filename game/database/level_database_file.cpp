/*
 * Checks an SQLite level database, reads its version number, and carries the contents of a working
 * copy over into a newly packaged one. The check runs from cheap file tests to SQLite's own
 * integrity check and then the schema. The refresh merges into a temporary file and renames it
 * over the working one as its last step, so a failure before that leaves the working path in
 * place. The helpers report through an `error` string, which the public methods turn into a
 * message; no message means success.
 */
#include "game/database/level_database_file.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <system_error>
#include <vector>

#include <fmt/format.h>

namespace Kavro {

namespace fs = std::filesystem;

namespace {

// The tables and columns the game's records (LocalDB::Level, Stage, LevelSolution, LevelStats,
// app_config, Version, LocalizationLanguage) read.
const std::map<std::string, std::vector<std::string>>& ExpectedSchema() {
  // Maps each table to the columns it must have. Extra tables and columns are accepted, but a name
  // added here makes every file without it fail Problem().
  static const std::map<std::string, std::vector<std::string>> schema = {
      {"stages",
       {"id", "title", "last_change", "state", "theme_index", "stagedata",
        "required_score_to_unlock"}},
      {"levels",
       {"id", "stage_id", "sort_order", "creator", "last_change", "state", "leveldata",
        "uploaded"}},
      {"solutions", {"level_id", "solution", "last_change", "uploaded"}},
      {"level_stats",
       {"level_id", "unlocked", "solved", "solution_unlocked", "p1", "p2", "p3", "time_spent",
        "restarts", "solved_times", "stars", "uploaded"}},
      {"app_config", {"prop", "val"}},
      {"versions", {"name", "last_change"}},
      {"localization", {"key", "language", "val"}},
  };
  return schema;
}

// sqlite3_close_v2 tolerates statements that are still unfinalized; unique_ptr skips the call for
// a null handle.
struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;

// Makes an SQL identifier by doubling inner quotes: a"b becomes "a""b".
std::string Quoted(const std::string& name) {
  std::string out = "\"";
  for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// Opens `file` for reading only; it is never created.
Db OpenReadOnly(const fs::path& file, std::string& error) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  // SQLite usually hands back a handle even when opening fails, so it is owned before the result
  // is looked at; the error text is read from it while it is still open.
  Db db(raw);
  if (rc != SQLITE_OK) error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
  return db;
}

// Rows of a query of one text column; false with `error` set when the query fails.
bool Column(sqlite3* db, const std::string& sql, std::vector<std::string>& out,
            std::string& error) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    // The text belongs to the statement and lasts only until the next step, so it is copied; NULL
    // becomes an empty string.
    const unsigned char* text = sqlite3_column_text(st, 0);
    out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
  }
  // Read the message before finalizing. Rows fetched before a failure stay in `out`.
  if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
  sqlite3_finalize(st);
  return rc == SQLITE_DONE;
}

// A table that does not exist yields no rows and so an empty set, not an error; callers must test
// `error` to tell that from a failed query.
std::set<std::string> TableColumns(sqlite3* db, const std::string& schema, const std::string& table,
                                   std::string& error) {
  std::vector<std::string> names;
  Column(db,
         fmt::format("SELECT name FROM pragma_table_info({}, {})", Quoted(table), Quoted(schema)),
         names, error);
  return {names.begin(), names.end()};
}

bool Exec(sqlite3* db, const std::string& sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
  // SQLite allocated the message, so it is copied before being released with sqlite3_free.
  error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

}  // namespace

std::optional<std::string> LevelDatabaseFile::Problem(const fs::path& file) {
  std::error_code ec;
  const auto status = fs::status(file, ec);
  if (!fs::exists(status)) return std::string("is missing");
  if (fs::is_directory(status)) return std::string("is a folder, not a database file");
  // Must come before the open below, since reading a named pipe could block.
  if (!fs::is_regular_file(status)) return std::string("is not a regular file");
  {
    std::ifstream in(file, std::ios::binary);
    char head[16] = {};
    // The signature is 15 characters plus a zero byte, hence the explicit length of 16. This also
    // rejects files shorter than that, including an empty one, which SQLite itself would open as
    // an empty database.
    if (!in.read(head, sizeof head) ||
        std::string(head, 16) != std::string("SQLite format 3\0", 16))
      return std::string("is not an SQLite database");
  }
  std::string error;
  Db db = OpenReadOnly(file, error);
  if (!error.empty()) return "cannot be opened: " + error;
  std::vector<std::string> check;
  if (!Column(db.get(), "PRAGMA quick_check", check, error)) return "is damaged: " + error;
  // A sound file gives the single row "ok"; otherwise the rows describe faults, and the first is
  // reported.
  if (check.empty() || check.front() != "ok")
    return "is damaged: " + (check.empty() ? "" : check.front());
  for (const auto& [table, columns] : ExpectedSchema()) {
    const std::set<std::string> have = TableColumns(db.get(), "main", table, error);
    if (!error.empty()) return "is damaged: " + error;
    if (have.empty()) return "has no table " + table;
    for (const std::string& c : columns)
      if (!have.count(c)) return fmt::format("table {} has no column {}", table, c);
  }
  return std::nullopt;
}

// Returns 0 on failure too, which is also SQLite's default user_version, so callers cannot tell an
// unreadable file from an unnumbered one.
int LevelDatabaseFile::Version(const fs::path& file) {
  std::string error;
  Db db = OpenReadOnly(file, error);
  std::vector<std::string> v;
  if (!error.empty() || !Column(db.get(), "PRAGMA user_version", v, error) || v.empty()) return 0;
  return std::atoi(v.front().c_str());
}

std::optional<std::string> LevelDatabaseFile::Refresh(const fs::path& packaged,
                                                      const fs::path& working) {
  // Sits beside the working file so that the final rename stays within one file system.
  const fs::path temp = fs::path(working.string() + ".refresh");
  std::error_code ec;
  // A leftover from an interrupted run would make copy_file fail, as it does not overwrite by
  // default.
  fs::remove(temp, ec);
  fs::copy_file(packaged, temp, ec);
  if (ec)
    return fmt::format("cannot copy {} to {}: {}", packaged.string(), temp.string(), ec.message());
  auto fail = [&](const std::string& what) -> std::optional<std::string> {
    fs::remove(temp, ec);
    return fmt::format("cannot refresh {}: {}", working.string(), what);
  };

  std::string error;
  {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(temp.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    Db db(raw);
    if (!raw || sqlite3_errcode(raw) != SQLITE_OK)
      return fail(raw ? sqlite3_errmsg(raw) : "out of memory");
    sqlite3_stmt* attach = nullptr;
    // Binding the path spares it any SQL quoting.
    sqlite3_prepare_v2(db.get(), "ATTACH DATABASE ? AS old", -1, &attach, nullptr);
    const std::string old_uri = working.string();
    sqlite3_bind_text(attach, 1, old_uri.c_str(), -1, SQLITE_TRANSIENT);
    const int rc = sqlite3_step(attach);
    sqlite3_finalize(attach);
    if (rc != SQLITE_DONE) return fail(sqlite3_errmsg(db.get()));
    if (!Exec(db.get(), "BEGIN", error)) return fail(error);
    // The packaged file decides which tables exist; one found only in the old file is not carried
    // over.
    std::vector<std::string> tables;
    if (!Column(db.get(), "SELECT name FROM main.sqlite_master WHERE type = 'table'", tables,
                error))
      return fail(error);
    const std::set<std::string> player(std::begin(kPlayerTables), std::end(kPlayerTables));
    for (const std::string& table : tables) {
      const std::set<std::string> mine = TableColumns(db.get(), "main", table, error);
      const std::set<std::string> theirs = TableColumns(db.get(), "old", table, error);
      if (!error.empty()) return fail(error);
      std::string columns;
      // Only columns present in both files are copied, and the same list serves INSERT and SELECT
      // so values line up. With {a, b, c} here and {b, c, d} in the old file, it is "b", "c".
      for (const std::string& c : mine)
        if (theirs.count(c)) columns += (columns.empty() ? "" : ", ") + Quoted(c);
      if (columns.empty()) continue;
      // When keys collide, the old row wins in a player table and the packaged row wins elsewhere;
      // old rows with no counterpart are added in both cases. REPLACE swaps the whole row, so a
      // column the old file lacks gets its default, not the packaged value.
      const char* verb = player.count(table) ? "INSERT OR REPLACE" : "INSERT OR IGNORE";
      if (!Exec(db.get(),
                fmt::format("{} INTO main.{} ({}) SELECT {} FROM old.{}", verb, Quoted(table),
                            columns, columns, Quoted(table)),
                error))
        return fail(table + ": " + error);
    }
    // DETACH has to follow COMMIT, because SQLite refuses it inside a transaction.
    if (!Exec(db.get(), "COMMIT", error) || !Exec(db.get(), "DETACH DATABASE old", error))
      return fail(error);
  }
  // The database is closed by now. Flushing before the rename keeps a power cut from leaving the
  // working name on a file whose contents never reached the disk.
  const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  // On POSIX this replaces the old file in one step, so anyone opening the path gets either the
  // old database or the finished new one.
  fs::rename(temp, working, ec);
  if (ec) return fail(ec.message());
  return std::nullopt;
}

}  // namespace Kavro
