#include "engine/prefs/prefs_database.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <system_error>
#include <vector>

namespace engine::prefs_db {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCreateTables =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind TEXT NOT NULL CHECK(kind IN ('int', 'float', 'string')), "
    "value NOT NULL);"
    "CREATE TABLE IF NOT EXISTS set_aside_values("
    "key TEXT NOT NULL, kind TEXT, value, type TEXT NOT NULL, set_aside_at TEXT NOT NULL)";

// Damage, as opposed to a busy, locked, unwritable or full store, which is left where it is.
bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

Attempt Fail(sqlite3* db, int rc, std::string_view step) {
  Attempt attempt;
  attempt.outcome = IsDamage(rc) ? Outcome::Damaged : Outcome::Failed;
  attempt.reason = fmt::format("{}: {}", step, ErrorText(db, rc));
  attempt.rc = rc;
  sqlite3_close_v2(db);
  return attempt;
}

Attempt Damaged(sqlite3* db, std::string reason) {
  sqlite3_close_v2(db);
  Attempt attempt;
  attempt.outcome = Outcome::Damaged;
  attempt.reason = std::move(reason);
  return attempt;
}

// The "prefs" table must exist as a table with our three columns, key first and primary.
std::optional<std::string> CheckShape(sqlite3* db, int* rc) {
  Statement kind(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs'");
  if (kind.Step() != SQLITE_ROW) {
    *rc = kind.rc();
    return std::nullopt;
  }
  if (kind.Text(0) != "table") return "\"prefs\" is a " + kind.Text(0) + ", not a table";
  Statement info(db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid");
  std::vector<std::string> columns;
  bool key_is_primary = false;
  while (info.Step() == SQLITE_ROW) {
    columns.push_back(info.Text(0));
    if (columns.back() == "key") key_is_primary = sqlite3_column_int(info.get(), 1) == 1;
  }
  *rc = info.rc();
  if (*rc != SQLITE_OK) return std::nullopt;
  if (columns != std::vector<std::string>{"key", "kind", "value"} || !key_is_primary) {
    return "the \"prefs\" table has other columns than key, kind, value";
  }
  return std::nullopt;
}

// The quick check and the shape check, shared by the writable and the read-only open.
std::optional<Attempt> CheckContent(sqlite3* db) {
  Statement check(db, "PRAGMA quick_check");
  if (check.Step() != SQLITE_ROW) return Fail(db, check.rc(), "check");
  const std::string verdict = check.Text(0);
  if (verdict != "ok") return Damaged(db, "check: " + verdict);
  int rc = SQLITE_OK;
  if (auto wrong = CheckShape(db, &rc)) return Damaged(db, *wrong);
  if (rc != SQLITE_OK) return Fail(db, rc, "schema");
  return std::nullopt;
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

// A "file:" URI for the path, every byte outside the plain set percent-encoded, so no character
// of a folder name is taken for a query parameter.
std::string FileUri(const fs::path& file, const char* parameters) {
  std::string uri = "file:";
  for (const unsigned char c : file.string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       std::strchr("/._-~", c) != nullptr;
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += fmt::format("%{:02X}", c);
    }
  }
  return uri + "?" + parameters;
}

}  // namespace

void Statement::Bind(int index, std::string_view text) {
  if (ok()) {
    rc_ =
        sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
}

void Statement::Bind(int index, std::int64_t value) {
  if (ok()) rc_ = sqlite3_bind_int64(stmt_, index, value);
}

void Statement::Reset() {
  if (!stmt_) return;
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

int Statement::Step() {
  if (!ok()) return rc_;
  const int rc = sqlite3_step(stmt_);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) rc_ = rc;
  return rc;
}

std::string Statement::Text(int column) const {
  const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
  const int size = sqlite3_column_bytes(stmt_, column);
  return data ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

std::string ErrorText(sqlite3* db, int rc) {
  std::string text = fmt::format("{} ({})", sqlite3_errstr(rc), rc);
  const int system = db ? sqlite3_system_errno(db) : 0;
  if (system != 0 && rc != SQLITE_OK) text += fmt::format(": {}", std::strerror(system));
  return text;
}

bool Exec(sqlite3* db, const char* sql, int* rc_out) {
  *rc_out = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  return *rc_out == SQLITE_OK;
}

// A WAL left by a killed process is replayed here by SQLite itself.
Attempt TryOpen(const fs::path& file) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    Attempt attempt;
    attempt.outcome = Outcome::Damaged;
    attempt.reason = fs::is_directory(status) ? "a folder is in its place" : "not a regular file";
    return attempt;
  }

  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(
      file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    Attempt attempt = Fail(db, rc, "open");
    // Refused the new file, SQLite tries a read-only open, which leaves "No such file or
    // directory" as its last system error: the folder is what to name.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!fs::exists(status) && ::access(folder.c_str(), W_OK) != 0) {
      const int why = errno;
      attempt.reason = fmt::format("open: the folder {} does not let a file be made in it ({})",
                                   folder.string(), std::strerror(why));
    }
    return attempt;
  }
  // Until the file has passed its checks, closing must not fold a WAL into it or delete the
  // WAL: a damaged file is moved aside together with its log, as it was found.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);

  if (auto failed = CheckContent(db)) return *failed;
  if (sqlite3_db_readonly(db, "main") == 1) {
    Attempt attempt = Fail(db, SQLITE_READONLY, "open");
    attempt.reason = "open: the file cannot be written (read-only)";
    attempt.read_only = true;
    return attempt;
  }

  {
    // WAL with a synced commit: a committed value is on disk, even against power loss.
    Statement mode(db, "PRAGMA journal_mode = WAL");
    if (mode.Step() != SQLITE_ROW) return Fail(db, mode.rc(), "journal");
    if (mode.Text(0) != "wal") {
      Attempt attempt = Fail(db, SQLITE_OK, "journal");
      attempt.reason = "journal: the file system refused WAL mode";
      return attempt;
    }
  }
  if (!Exec(db, "PRAGMA synchronous = FULL", &rc)) return Fail(db, rc, "synchronous");
  if (!Exec(db, kCreateTables, &rc)) return Fail(db, rc, "create");
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  sqlite3_busy_timeout(db, kWriteBusyTimeoutMs);

  Attempt attempt;
  attempt.db = db;
  attempt.outcome = Outcome::Ready;
  return attempt;
}

// Tried as plain read-only first; a WAL store in a folder where its index cannot be made opens
// only as immutable (whatever an unfinished log holds is then not seen).
Attempt ReadOnlyCopy(const fs::path& file) {
  Attempt last;
  for (const char* parameters : {"mode=ro", "mode=ro&immutable=1"}) {
    sqlite3* db = nullptr;
    const std::string uri = FileUri(file, parameters);
    const int rc = sqlite3_open_v2(
        uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      last = Fail(db, rc, "read-only open");
      continue;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
    if (auto failed = CheckContent(db)) {
      last = *failed;
      continue;
    }
    sqlite3* copy = OpenMemory();
    if (!copy) {
      sqlite3_close_v2(db);
      last.reason = "no memory for a copy";
      return last;
    }
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db, "main");
    int step = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(copy);
    if (backup) sqlite3_backup_finish(backup);
    int created = SQLITE_OK;
    if (step == SQLITE_DONE) Exec(copy, kCreateTables, &created);
    if (step != SQLITE_DONE || created != SQLITE_OK) {
      last = Fail(db, step != SQLITE_DONE ? step : created, "copy");
      sqlite3_close_v2(copy);
      continue;
    }
    sqlite3_close_v2(db);
    Attempt attempt;
    attempt.db = copy;
    attempt.outcome = Outcome::Ready;
    attempt.read_only = true;
    return attempt;
  }
  return last;
}

sqlite3* OpenMemory() {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(
      ":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) Exec(db, kCreateTables, &rc);
  if (rc != SQLITE_OK) {
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  return db;
}

// Its WAL goes along under the matching name, so the moved copy can still be opened as it was,
// and so that a fresh store at the old name cannot replay a stale log; the shared-memory index is
// derived data and is just removed.
std::optional<fs::path> MoveAside(const fs::path& file, std::string* error) {
  const std::string base = file.string() + ".corrupt-" + UtcStamp();
  fs::path target = base;
  std::error_code ec;
  for (int n = 1; fs::exists(fs::symlink_status(target, ec)) && n < 1000; ++n) {
    target = base + "-" + std::to_string(n);
  }
  fs::rename(file, target, ec);
  if (ec) {
    *error = ec.message();
    return std::nullopt;
  }
  const fs::path wal = file.string() + "-wal";
  if (fs::exists(fs::symlink_status(wal, ec))) fs::rename(wal, target.string() + "-wal", ec);
  fs::remove(file.string() + "-shm", ec);
  return target;
}

}  // namespace engine::prefs_db
