// The SQLite side of the preference store: statements, opening and checking a store file, moving
// a damaged one aside, and the in-memory copy of a save that cannot be written. PlayerPrefs owns
// the connection and the locking; nothing here is thread-safe on its own.
//
// Tables of a store:
//   prefs(key TEXT PRIMARY KEY, kind 'int' | 'float' | 'string', value)
//   set_aside_values(key, kind, value, type, set_aside_at): rows whose value did not fit their
//     kind (text where an int belongs, an int out of range), copied here before being replaced
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::prefs_db {

// How long a write waits for another connection's lock per attempt: short, since writes happen
// during frames; a locked store is tried again later rather than waited for.
inline constexpr int kWriteBusyTimeoutMs = 25;
// Opening happens once, outside the frames, and may wait longer.
inline constexpr int kOpenBusyTimeoutMs = 1000;

// One row's value as the prefs table holds it: its kind ("int", "float", "string") and the
// SQLite type and content of its value column. A float is kept as its 32-bit pattern.
struct Value {
  std::string kind;
  int type = SQLITE_NULL;
  std::int64_t integer = 0;
  std::string text;
};

// A prepared statement that finalizes itself; Bind* report failure through ok().
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return rc_ == SQLITE_OK; }
  int rc() const { return rc_; }
  void Bind(int index, std::string_view text);
  void Bind(int index, std::int64_t value);
  // SQLITE_ROW, SQLITE_DONE or an error code (also kept in rc()).
  int Step();
  // Ready to run again with new bindings, so one statement serves many rows of a transaction
  // instead of being compiled once per row. An earlier error stays in rc().
  void Reset();
  sqlite3_stmt* get() const { return stmt_; }
  std::string Text(int column) const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

// What went wrong, in words: SQLite's text for `rc` (not the connection's last message, which
// may belong to an earlier call) plus the operating system's reason when there is one.
std::string ErrorText(sqlite3* db, int rc);
bool Exec(sqlite3* db, const char* sql, int* rc_out);

enum class Outcome { Ready, Damaged, Failed };

struct Attempt {
  sqlite3* db = nullptr;
  Outcome outcome = Outcome::Failed;
  std::string reason;
  int rc = SQLITE_OK;      // SQLite's code for a failure
  bool read_only = false;  // the file exists and opened, but this process may not write it
};

// Opens and checks one file for reading and writing. Read-only checks come first, so a damaged
// file is not written to before it is moved aside.
Attempt TryOpen(const std::filesystem::path& file);
// A copy in memory of a store that can be read but not written (a read-only folder or file).
Attempt ReadOnlyCopy(const std::filesystem::path& file);
sqlite3* OpenMemory();
// Renames a damaged file (and its log) to "<file>.corrupt-<UTC time>"; the new name or nothing.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                               std::string* error);

}  // namespace engine::prefs_db
