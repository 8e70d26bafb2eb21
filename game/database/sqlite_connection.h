// SqliteConnection: one connection to the level database's working copy for the length of one
// LocalDB call, and the few statement helpers those calls share. Every write is its own
// statement, which SQLite commits before it returns (no transaction is held open), so a kill at
// any moment keeps every write that returned.
#pragma once

#include <sqlite3.h>

#include <functional>
#include <optional>
#include <string>

namespace Kavro {

class SqliteConnection {
 public:
  SqliteConnection(const std::string& path, int flags) {
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      sqlite3_close(db_);
      db_ = nullptr;
    }
    if (db_) sqlite3_busy_timeout(db_, 1000);
  }
  ~SqliteConnection() { sqlite3_close(db_); }
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  sqlite3* get() const { return db_; }
  explicit operator bool() const { return db_ != nullptr; }
  std::string error() const { return db_ ? sqlite3_errmsg(db_) : "cannot open the database"; }

  // Runs `sql` with the int parameters `args` (?1, ?2, ...), calling `row` for every result row.
  // False when the statement could not run.
  bool Query(const char* sql, std::initializer_list<long long> args,
             const std::function<void(sqlite3_stmt*)>& row = {}) const {
    if (!db_) return false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) return false;
    int k = 1;
    for (long long a : args) sqlite3_bind_int64(st, k++, a);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
      if (row) row(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
  }

  // The first column of the first row as an integer, or nothing.
  std::optional<long long> Int(const char* sql, std::initializer_list<long long> args) const {
    std::optional<long long> out;
    Query(sql, args, [&](sqlite3_stmt* st) {
      if (!out && sqlite3_column_type(st, 0) != SQLITE_NULL) out = sqlite3_column_int64(st, 0);
    });
    return out;
  }

  static std::string Text(sqlite3_stmt* st, int column) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(st, column))) : "";
  }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace Kavro
