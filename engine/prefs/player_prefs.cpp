#include "engine/prefs/player_prefs.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// How long a call waits for another process's lock before giving up.
constexpr int kBusyTimeoutMs = 1000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind TEXT NOT NULL CHECK(kind IN ('int', 'float', 'string')), "
    "value NOT NULL)";

constexpr std::string_view kInt = "int";
constexpr std::string_view kFloat = "float";
constexpr std::string_view kString = "string";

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

  void Bind(int index, std::string_view text) {
    if (ok()) {
      rc_ = sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                                SQLITE_UTF8);
    }
  }
  void Bind(int index, std::int64_t value) {
    if (ok()) rc_ = sqlite3_bind_int64(stmt_, index, value);
  }

  // SQLITE_ROW, SQLITE_DONE or an error code (also kept in rc()).
  int Step() {
    if (!ok()) return rc_;
    const int rc = sqlite3_step(stmt_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) rc_ = rc;
    return rc;
  }

  sqlite3_stmt* get() const { return stmt_; }

  std::string Text(int column) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    const int size = sqlite3_column_bytes(stmt_, column);
    return data ? std::string(data, static_cast<std::size_t>(size)) : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

sqlite3* OpenMemory();

struct Store {
  std::mutex mutex;
  sqlite3* db = nullptr;
  fs::path path;  // empty while in memory

  Store() : db(OpenMemory()) {}
  ~Store() { sqlite3_close_v2(db); }
};

Store& TheStore() {
  static Store store;
  return store;
}

std::string ErrorText(sqlite3* db, int rc) {
  return fmt::format("{} ({})", db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), rc);
}

// Damage, as opposed to a busy, locked, unwritable or full store, which is left where it is.
bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool Exec(sqlite3* db, const char* sql, int* rc_out) {
  *rc_out = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  return *rc_out == SQLITE_OK;
}

enum class Outcome { Ready, Damaged, Failed };

struct Attempt {
  sqlite3* db = nullptr;
  Outcome outcome = Outcome::Failed;
  std::string reason;
};

Attempt Fail(sqlite3* db, int rc, std::string_view step) {
  Attempt attempt;
  attempt.outcome = IsDamage(rc) ? Outcome::Damaged : Outcome::Failed;
  attempt.reason = fmt::format("{}: {}", step, ErrorText(db, rc));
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

// Opens and checks one file: read-only checks first, so a damaged file is not written to before
// it is moved aside. A WAL left by a killed process is replayed here by SQLite itself.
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
  if (rc != SQLITE_OK) return Fail(db, rc, "open");
  // Until the file has passed its checks, closing must not fold a WAL into it or delete the
  // WAL: a damaged file is moved aside together with its log, as it was found.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  {
    Statement check(db, "PRAGMA quick_check");
    if (check.Step() != SQLITE_ROW) return Fail(db, check.rc(), "check");
    const std::string verdict = check.Text(0);
    if (verdict != "ok") return Damaged(db, "check: " + verdict);
  }
  if (auto wrong = CheckShape(db, &rc)) return Damaged(db, *wrong);
  if (rc != SQLITE_OK) return Fail(db, rc, "schema");
  if (sqlite3_db_readonly(db, "main") == 1) return Fail(db, SQLITE_READONLY, "open");

  {
    // WAL with a synced commit: a returned Set is on disk, even against power loss.
    Statement mode(db, "PRAGMA journal_mode = WAL");
    if (mode.Step() != SQLITE_ROW) return Fail(db, mode.rc(), "journal");
    if (mode.Text(0) != "wal") {
      Attempt attempt = Fail(db, SQLITE_OK, "journal");
      attempt.reason = "journal: the file system refused WAL mode";
      return attempt;
    }
  }
  if (!Exec(db, "PRAGMA synchronous = FULL", &rc)) return Fail(db, rc, "synchronous");
  if (!Exec(db, kCreateTable, &rc)) return Fail(db, rc, "create");
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  Attempt attempt;
  attempt.db = db;
  attempt.outcome = Outcome::Ready;
  return attempt;
}

sqlite3* OpenMemory() {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(
      ":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) Exec(db, kCreateTable, &rc);
  if (rc != SQLITE_OK) {
    Log::Error("[PlayerPrefs] cannot make even an in-memory store: {}", ErrorText(db, rc));
    sqlite3_close_v2(db);
    return nullptr;
  }
  return db;
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

// Renames the damaged file to "<file>.corrupt-<time>" (plus a counter when that name is taken).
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

// The new connection replaces the old one; the caller holds the lock.
void Install(Store& store, sqlite3* db, fs::path path) {
  sqlite3_close_v2(store.db);
  store.db = db;
  store.path = std::move(path);
}

bool OpenLocked(Store& store, const fs::path& requested) {
  Install(store, OpenMemory(), {});
  if (requested.empty()) {
    Log::Error("[PlayerPrefs] Open needs a file path; keeping preferences in memory only");
    return false;
  }
  // An absolute path is never taken for a URI or for SQLite's ":memory:" name.
  std::error_code ec;
  const fs::path file = fs::absolute(requested, ec).lexically_normal();
  if (ec) {
    Log::Error("[PlayerPrefs] cannot resolve {}: {}; keeping preferences in memory only",
               requested.string(), ec.message());
    return false;
  }
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec) {
    Log::Error("[PlayerPrefs] cannot create the folder of {}: {}; keeping preferences in memory",
               file.string(), ec.message());
    return false;
  }

  Attempt attempt = TryOpen(file);
  if (attempt.outcome == Outcome::Damaged) {
    std::string move_error;
    const std::optional<fs::path> moved = MoveAside(file, &move_error);
    if (!moved) {
      Log::Error(
          "[PlayerPrefs] {} is not a readable preference store ({}) and cannot be moved aside "
          "({}); keeping preferences in memory only",
          file.string(), attempt.reason, move_error);
      return false;
    }
    Log::Error(
        "[PlayerPrefs] {} is not a readable preference store ({}); moved it to {} and started a "
        "fresh store",
        file.string(), attempt.reason, moved->string());
    attempt = TryOpen(file);
  }
  if (attempt.outcome != Outcome::Ready) {
    Log::Error("[PlayerPrefs] cannot open {} ({}); keeping preferences in memory only",
               file.string(), attempt.reason);
    return false;
  }
  Install(store, attempt.db, file);
  return true;
}

struct Value {
  std::string kind;
  int type = SQLITE_NULL;
  std::int64_t integer = 0;
  std::string text;
};

std::optional<Value> Read(const std::string& key) {
  Store& store = TheStore();
  if (!store.db) return std::nullopt;
  Statement read(store.db, "SELECT kind, value FROM prefs WHERE key = ?1");
  read.Bind(1, key);
  const int rc = read.Step();
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) {
    Log::Error("[PlayerPrefs] cannot read \"{}\": {}", key, ErrorText(store.db, rc));
    return std::nullopt;
  }
  Value value;
  value.kind = read.Text(0);
  value.type = sqlite3_column_type(read.get(), 1);
  if (value.type == SQLITE_INTEGER) value.integer = sqlite3_column_int64(read.get(), 1);
  if (value.type == SQLITE_TEXT) value.text = read.Text(1);
  return value;
}

// Runs one statement, bound by `bind`; autocommit makes it durable before this returns. `what`
// names the key in the log; values are never logged (some are device tokens).
template <class BindFn>
void Write(const char* sql, std::string_view what, BindFn bind) {
  Store& store = TheStore();
  if (!store.db) return;
  Statement write(store.db, sql);
  bind(write);
  const int rc = write.Step();
  if (rc != SQLITE_DONE) {
    Log::Error("[PlayerPrefs] cannot write {}: {}", what, ErrorText(store.db, rc));
  }
}

constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)";

std::string Quoted(const std::string& key) {
  return "\"" + key + "\"";
}

fs::path HomeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && *found->pw_dir) {
    return found->pw_dir;
  }
  return {};
}

}  // namespace

bool PlayerPrefs::Open(const std::filesystem::path& file) {
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  return OpenLocked(store, file);
}

void PlayerPrefs::Close() {
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  Install(store, OpenMemory(), {});
}

std::filesystem::path PlayerPrefs::OpenPath() {
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  return store.path;
}

int PlayerPrefs::GetInt(const std::string& key, int default_value) {
  std::lock_guard lock(TheStore().mutex);
  const std::optional<Value> value = Read(key);
  if (!value || value->kind != kInt || value->type != SQLITE_INTEGER) return default_value;
  if (value->integer < std::numeric_limits<int>::min() ||
      value->integer > std::numeric_limits<int>::max()) {
    return default_value;
  }
  return static_cast<int>(value->integer);
}

float PlayerPrefs::GetFloat(const std::string& key, float default_value) {
  std::lock_guard lock(TheStore().mutex);
  const std::optional<Value> value = Read(key);
  if (!value || value->kind != kFloat || value->type != SQLITE_INTEGER) return default_value;
  if (value->integer < 0 || value->integer > std::numeric_limits<std::uint32_t>::max()) {
    return default_value;
  }
  return std::bit_cast<float>(static_cast<std::uint32_t>(value->integer));
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& default_value) {
  std::lock_guard lock(TheStore().mutex);
  const std::optional<Value> value = Read(key);
  if (!value || value->kind != kString || value->type != SQLITE_TEXT) return default_value;
  return value->text;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
  std::lock_guard lock(TheStore().mutex);
  Write(kUpsert, Quoted(key), [&](Statement& s) {
    s.Bind(1, key);
    s.Bind(2, kInt);
    s.Bind(3, std::int64_t{value});
  });
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
  std::lock_guard lock(TheStore().mutex);
  Write(kUpsert, Quoted(key), [&](Statement& s) {
    s.Bind(1, key);
    s.Bind(2, kFloat);
    s.Bind(3, std::int64_t{std::bit_cast<std::uint32_t>(value)});
  });
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  std::lock_guard lock(TheStore().mutex);
  Write(kUpsert, Quoted(key), [&](Statement& s) {
    s.Bind(1, key);
    s.Bind(2, kString);
    s.Bind(3, std::string_view(value));
  });
}

bool PlayerPrefs::HasKey(const std::string& key) {
  std::lock_guard lock(TheStore().mutex);
  return Read(key).has_value();
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  std::lock_guard lock(TheStore().mutex);
  Write("DELETE FROM prefs WHERE key = ?1", Quoted(key), [&](Statement& s) { s.Bind(1, key); });
}

void PlayerPrefs::DeleteAll() {
  std::lock_guard lock(TheStore().mutex);
  Write("DELETE FROM prefs", "every key", [](Statement&) {});
}

std::filesystem::path PlayerPrefs::DefaultUserDir() {
  auto env = [](const char* name) -> std::string {
    const char* text = std::getenv(name);
    return text ? text : "";
  };
  if (const std::string dir = env("KAVRO_USERDIR"); !dir.empty()) return dir;
  if (const fs::path xdg = env("XDG_DATA_HOME"); !xdg.empty() && xdg.is_absolute()) {
    return xdg / "kavro";
  }
  fs::path home = HomeDir();
  if (home.empty()) {
    std::error_code ec;
    home = fs::current_path(ec);
  }
  return home / ".local" / "share" / "kavro";
}

}  // namespace engine
