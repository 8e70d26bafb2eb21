// The preference store behind PlayerPrefs. Sections, in order:
//   the store's state (Store, Pending) and the listener's notices;
//   commits: one transaction for every pending change, set-aside copies first (CommitOnce,
//     Commit, Change);
//   reads: the committed cache, rows that do not fit their kind, declared rules applied and
//     repairs written (Read, ReadRow, ReadDeclared, MaySet);
//   opening: the folder's lock, damaged and read-only files (TakeFolder, OpenLocked);
//   the public calls.
#include "engine/prefs/player_prefs.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs_database.h"
#include "engine/prefs/rule_verdict.h"
#include "engine/prefs/save_folder_lock.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using prefs_db::ErrorText;
using prefs_db::RuleVerdict;
using prefs_db::Statement;
using prefs_db::Value;

// A commit that fails is tried this many times in a row (each waiting at most the short busy
// timeout for a lock), then again only after the pause below, so a store that stays locked or
// full costs a frame at most one short wait every few seconds.
constexpr int kCommitAttempts = 3;
constexpr auto kRetryPause = std::chrono::seconds(2);

constexpr std::string_view kInt = "int";
constexpr std::string_view kFloat = "float";
constexpr std::string_view kString = "string";

// Rows whose value does not fit their kind, as SQL over the prefs table's columns.
#define KAVRO_MALFORMED_ROW                                                                  \
  "(kind NOT IN ('int', 'float', 'string') OR "                                              \
  "(kind = 'int' AND (typeof(value) != 'integer' OR value < -2147483648 OR "                 \
  "value > 2147483647)) OR "                                                                 \
  "(kind = 'float' AND (typeof(value) != 'integer' OR value < 0 OR value > 4294967295)) OR " \
  "(kind = 'string' AND typeof(value) != 'text'))"

constexpr const char* kSetAsideKey =
    "INSERT INTO set_aside_values(key, kind, value, type, set_aside_at) "
    "SELECT key, kind, value, typeof(value), strftime('%Y-%m-%dT%H:%M:%SZ', 'now') FROM prefs "
    "WHERE key = ?1 AND " KAVRO_MALFORMED_ROW;
constexpr const char* kSetAsideAll =
    "INSERT INTO set_aside_values(key, kind, value, type, set_aside_at) "
    "SELECT key, kind, value, typeof(value), strftime('%Y-%m-%dT%H:%M:%SZ', 'now') FROM prefs "
    "WHERE " KAVRO_MALFORMED_ROW;
#undef KAVRO_MALFORMED_ROW
// A row its key's declared rule refused, whatever it holds.
constexpr const char* kSetAsideRefused =
    "INSERT INTO set_aside_values(key, kind, value, type, set_aside_at) "
    "SELECT key, kind, value, typeof(value), strftime('%Y-%m-%dT%H:%M:%SZ', 'now') FROM prefs "
    "WHERE key = ?1";

constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)";

// Writes not yet committed: per key the new value or nothing (deleted), after an optional
// delete-all.
struct Pending {
  bool clear_all = false;
  std::map<std::string, std::optional<Value>> changes;

  bool empty() const { return !clear_all && changes.empty(); }
  int size() const { return static_cast<int>(changes.size()) + (clear_all ? 1 : 0); }
};

struct Store {
  std::mutex mutex;
  sqlite3* db = nullptr;
  fs::path path;             // the file opened, empty while in memory
  bool read_only = false;    // db is a memory copy of `path`, which cannot be written
  std::string open_problem;  // why nothing is kept in a file, empty when a file is open
  Pending pending;
  // What the database holds for the keys read so far (nothing: no row), so a value read every
  // frame asks the database once. Kept in step with every commit; this store is its only writer.
  std::map<std::string, std::optional<Value>> committed;
  int batch_depth = 0;
  bool failing = false;  // the last commit to the file failed
  std::string commit_problem;
  std::chrono::steady_clock::time_point next_try{};
  std::set<std::string> reported_malformed;
  // Keys whose row in the file their declared rule refused: the row is copied to the set-aside
  // table in the transaction that replaces or deletes it.
  std::set<std::string> refused_rows;
  PrefKeyRules rules;
  std::optional<SaveFolderLock> lock;  // of the open file's folder
  bool folder_in_use = false;          // another process holds the folder of the file asked for
  std::function<void(const PrefsSaveStatus&)> listener;

  Store() : db(prefs_db::OpenMemory()) {}
  ~Store() { sqlite3_close_v2(db); }
};

Store& TheStore() {
  // Mutable static: one preference store per process: one user folder, one SQLite file.
  static Store store;
  return store;
}

PrefsSaveStatus StatusOf(const Store& store) {
  PrefsSaveStatus status;
  status.persistent = !store.path.empty() && !store.read_only;
  status.all_stored = store.pending.empty();
  status.unsaved = store.pending.size();
  status.reason = store.failing ? store.commit_problem : store.open_problem;
  status.folder_in_use = store.folder_in_use;
  return status;
}

using Notice =
    std::optional<std::pair<PrefsSaveStatus, std::function<void(const PrefsSaveStatus&)>>>;

Notice MakeNotice(const Store& store) {
  if (!store.listener) return std::nullopt;
  return std::make_pair(StatusOf(store), store.listener);
}

// Runs outside the lock, so a listener may call the store.
void Deliver(const Notice& notice) {
  if (notice) notice->second(notice->first);
}

bool Run(Statement& statement, int* rc) {
  *rc = statement.Step();
  if (*rc == SQLITE_DONE || *rc == SQLITE_ROW) return true;
  return false;
}

// One transaction with every pending change; the old row of a key goes to the set-aside table
// first when its value did not fit its kind. Returns SQLITE_OK or the failing code.
int CommitOnce(sqlite3* db, const Pending& pending, const std::set<std::string>& refused) {
  int rc = SQLITE_OK;
  if (!prefs_db::Exec(db, "BEGIN IMMEDIATE", &rc)) return rc;
  auto fail = [&](int code) {
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return code;
  };
  if (pending.clear_all) {
    if (!prefs_db::Exec(db, kSetAsideAll, &rc)) return fail(rc);
    for (const std::string& key : refused) {
      Statement copy(db, kSetAsideRefused);
      copy.Bind(1, key);
      if (!Run(copy, &rc)) return fail(rc);
    }
    if (!prefs_db::Exec(db, "DELETE FROM prefs", &rc)) return fail(rc);
  }
  // Compiled once for the whole batch: a level start commits dozens of keys at once.
  Statement aside(db, kSetAsideKey);
  Statement write(db, kUpsert);
  std::optional<Statement> erase, copy_refused;
  for (const auto& [key, value] : pending.changes) {
    Statement* copy = &aside;
    if (!pending.clear_all && refused.contains(key)) {
      if (!copy_refused) copy_refused.emplace(db, kSetAsideRefused);
      copy = &*copy_refused;
    }
    copy->Reset();
    copy->Bind(1, key);
    if (!Run(*copy, &rc)) return fail(rc);
    if (value) {
      write.Reset();
      write.Bind(1, key);
      write.Bind(2, value->kind);
      if (value->type == SQLITE_TEXT) {
        write.Bind(3, std::string_view(value->text));
      } else {
        write.Bind(3, value->integer);
      }
      if (!Run(write, &rc)) return fail(rc);
    } else {
      if (!erase) erase.emplace(db, "DELETE FROM prefs WHERE key = ?1");
      erase->Reset();
      erase->Bind(1, key);
      if (!Run(*erase, &rc)) return fail(rc);
    }
  }
  if (!prefs_db::Exec(db, "COMMIT", &rc)) return fail(rc);
  return SQLITE_OK;
}

// Commits what is pending unless a recent failure asks to wait (`now` ignores the pause). A
// listener hears of a change between failing and working.
Notice Commit(Store& store, bool now) {
  if (store.pending.empty() || !store.db) return std::nullopt;
  const bool to_file = !store.path.empty() && !store.read_only;
  const auto clock_now = std::chrono::steady_clock::now();
  if (to_file && store.failing && !now && clock_now < store.next_try) return std::nullopt;
  int rc = SQLITE_OK;
  for (int attempt = 0; attempt < (to_file ? kCommitAttempts : 1); ++attempt) {
    rc = CommitOnce(store.db, store.pending, store.refused_rows);
    if (rc == SQLITE_OK) break;
  }
  if (rc == SQLITE_OK) {
    if (store.pending.clear_all) {
      store.committed.clear();
      store.refused_rows.clear();
    }
    for (auto& [key, value] : store.pending.changes) {
      store.refused_rows.erase(key);
      store.committed[key] = std::move(value);
    }
    store.pending = {};
    if (!store.failing) return std::nullopt;
    store.failing = false;
    store.commit_problem.clear();
    Log::Info("[PlayerPrefs] saving to {} works again; every value is stored", store.path.string());
    return MakeNotice(store);
  }
  const std::string problem =
      to_file ? fmt::format("cannot save to {}: {}", store.path.string(), ErrorText(store.db, rc))
              : fmt::format("cannot keep values in memory: {}", ErrorText(store.db, rc));
  store.next_try = clock_now + kRetryPause;
  if (store.failing && problem == store.commit_problem) return std::nullopt;
  store.failing = true;
  store.commit_problem = problem;
  Log::Error("[PlayerPrefs] {}; {} change(s) kept in memory and tried again later", problem,
             store.pending.size());
  return MakeNotice(store);
}

// Records one change and, outside a batch, commits it.
Notice Change(Store& store, const std::string& key, std::optional<Value> value) {
  store.pending.changes[key] = std::move(value);
  if (store.batch_depth > 0) return std::nullopt;
  return Commit(store, false);
}

Value Made(std::string_view kind, std::int64_t integer) {
  Value value;
  value.kind = kind;
  value.type = SQLITE_INTEGER;
  value.integer = integer;
  return value;
}

bool FitsItsKind(const Value& value) {
  if (value.kind == kInt) {
    return value.type == SQLITE_INTEGER && value.integer >= std::numeric_limits<int>::min() &&
           value.integer <= std::numeric_limits<int>::max();
  }
  if (value.kind == kFloat) {
    return value.type == SQLITE_INTEGER && value.integer >= 0 &&
           value.integer <= std::numeric_limits<std::uint32_t>::max();
  }
  if (value.kind == kString) return value.type == SQLITE_TEXT;
  return false;
}

const char* TypeWords(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "an integer";
    case SQLITE_FLOAT:
      return "a real number";
    case SQLITE_TEXT:
      return "text";
    case SQLITE_BLOB:
      return "a blob";
    default:
      return "nothing";
  }
}

std::optional<Value> ReadRow(Store& store, const std::string& key);

// The current value of a key: a pending change first, then the file. A row that does not fit its
// kind reads as absent, logged once per key (never with its value: some are device tokens).
std::optional<Value> Read(Store& store, const std::string& key) {
  if (auto it = store.pending.changes.find(key); it != store.pending.changes.end())
    return it->second;
  if (store.pending.clear_all || !store.db) return std::nullopt;
  if (auto it = store.committed.find(key); it != store.committed.end()) return it->second;
  std::optional<Value> found = ReadRow(store, key);
  store.committed[key] = found;
  return found;
}

// The key's row in the database, as Read returns it.
std::optional<Value> ReadRow(Store& store, const std::string& key) {
  Statement read(store.db, "SELECT kind, value FROM prefs WHERE key = ?1");
  read.Bind(1, key);
  const int rc = read.Step();
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) {
    Log::Error("[PlayerPrefs] cannot read \"{}\" from {}: {}", key,
               store.path.empty() ? std::string("memory") : store.path.string(),
               ErrorText(store.db, rc));
    return std::nullopt;
  }
  Value value;
  value.kind = read.Text(0);
  value.type = sqlite3_column_type(read.get(), 1);
  if (value.type == SQLITE_INTEGER) value.integer = sqlite3_column_int64(read.get(), 1);
  if (value.type == SQLITE_TEXT) value.text = read.Text(1);
  if (!FitsItsKind(value)) {
    if (store.reported_malformed.insert(key).second) {
      const std::string where = store.path.empty() ? std::string("memory") : store.path.string();
      const bool known_kind = value.kind == kInt || value.kind == kFloat || value.kind == kString;
      if (!known_kind) {
        Log::Error(
            "[PlayerPrefs] \"{}\" in {}: kind: '{}' is no kind of value (accepted: int, float, "
            "string); reading the default, and the old row goes to set_aside_values when it is "
            "replaced",
            key, where, value.kind.substr(0, 40));
      } else {
        const bool out_of_range = value.type == SQLITE_INTEGER;
        Log::Error(
            "[PlayerPrefs] \"{}\" in {}: value: {} does not fit its kind {} (accepted: {}); "
            "reading the default, and the old row goes to set_aside_values when it is replaced",
            key, where, out_of_range ? "an integer out of range" : TypeWords(value.type),
            value.kind,
            value.kind == kInt     ? "an integer from -2147483648 to 2147483647"
            : value.kind == kFloat ? "the 32 bits of a float, stored as an integer"
                                   : "text");
      }
    }
    return std::nullopt;
  }
  return value;
}

std::string Shown(const PrefKeyRule& rule, const Value& value) {
  if (rule.kind == PrefKind::Float)
    return fmt::format("{}", std::bit_cast<float>(static_cast<std::uint32_t>(value.integer)));
  return std::to_string(value.integer);
}

// Read, kept to the key's declared rule: a stored value of another kind reads as absent (and is
// set aside when next replaced), one out of range is repaired at once, the old row set aside in
// the same transaction. `notice` receives what a commit of the repair has to tell.
std::optional<Value> ReadDeclared(Store& store, const std::string& key, Notice* notice) {
  std::optional<Value> value = Read(store, key);
  // A pending value was checked when it was set.
  const PrefKeyRule* rule =
      value && !store.pending.changes.contains(key) ? store.rules.Find(key) : nullptr;
  if (!rule) return value;
  const RuleVerdict verdict = prefs_db::Judge(*rule, *value);
  if (verdict.fits()) return value;
  store.refused_rows.insert(key);
  const bool first = store.reported_malformed.insert(key).second;
  const std::string where = store.path.empty() ? std::string("memory") : store.path.string();
  if (verdict.outcome == RuleVerdict::Outcome::WrongKind) {
    if (first)
      Log::Error(
          "[PlayerPrefs] \"{}\" in {} holds {} where the game keeps {}; reading the default, and "
          "the old row goes to set_aside_values when it is replaced",
          key, where, verdict.found, rule->Describe());
    return std::nullopt;
  }
  if (first)
    Log::Error(
        "[PlayerPrefs] \"{}\" in {} holds {}, outside its range ({}); {}, and the old row "
        "is kept in set_aside_values",
        key, where, verdict.found, rule->Describe(),
        verdict.repaired ? "it is now " + Shown(*rule, *verdict.repaired)
                         : std::string("the key is unset now"));
  *notice = Change(store, key, verdict.repaired);
  return verdict.repaired;
}

// Whether `value` may be set for `key`; a refusal is logged, naming the call.
bool MaySet(const Store& store, const char* call, const std::string& key, const Value& value) {
  const PrefKeyRule* rule = store.rules.Find(key);
  if (!rule) return true;
  const RuleVerdict verdict = prefs_db::Judge(*rule, value);
  if (verdict.fits()) return true;
  Log::Error("[PlayerPrefs] {}(\"{}\") with {} refused: the key keeps {}; it stays as it was", call,
             key, verdict.found, rule->Describe());
  return false;
}

// The new connection replaces the old one and whatever was pending for it; the caller holds the
// lock.
void Install(Store& store, sqlite3* db, fs::path path, bool read_only, std::string problem) {
  sqlite3_close_v2(store.db);
  store.db = db;
  store.path = std::move(path);
  store.read_only = read_only;
  store.open_problem = std::move(problem);
  store.pending = {};
  store.committed.clear();
  store.failing = false;
  store.commit_problem.clear();
  store.reported_malformed.clear();
  store.refused_rows.clear();
  store.folder_in_use = false;
}

// Before a store is left: one last try for what waits, and a line for what is lost.
void LeaveStore(Store& store) {
  Commit(store, true);
  if (!store.pending.empty() && !store.path.empty()) {
    Log::Error("[PlayerPrefs] {} change(s) could not be saved to {} and are lost: {}",
               store.pending.size(), store.path.string(), store.commit_problem);
  }
}

void InstallMemory(Store& store, std::string problem) {
  Install(store, prefs_db::OpenMemory(), {}, false, std::move(problem));
}

// Makes this process the owner of the file's folder (engine/prefs/save_folder_lock.h), or keeps
// the lock it holds there already. A folder another process owns is not written: its saved
// progress is read into memory, the game plays on and Status() says that nothing will be kept.
// False when the store must not go on to open the file.
bool TakeFolder(Store& store, const fs::path& file) {
  const fs::path folder = file.parent_path();
  if (!store.lock || store.lock->folder() != folder) {
    store.lock.reset();
    store.lock = SaveFolderLock::Take(folder);
  }
  switch (store.lock->state()) {
    case SaveFolderLock::State::Held:
      return true;
    case SaveFolderLock::State::Unavailable:
      Log::Warning("[PlayerPrefs] {}; opening {} without it", store.lock->problem(), file.string());
      return true;
    case SaveFolderLock::State::InUse:
      break;
  }
  const std::string problem =
      fmt::format("{}; this game plays on without saving, so its progress will not be kept",
                  store.lock->problem());
  store.lock.reset();
  Log::Error("[PlayerPrefs] {}", problem);
  std::error_code ec;
  if (fs::is_regular_file(file, ec)) {
    prefs_db::Attempt copy = prefs_db::ReadOnlyCopy(file);
    if (copy.outcome == prefs_db::Outcome::Ready) Install(store, copy.db, file, true, problem);
  }
  store.open_problem = problem;
  store.folder_in_use = true;
  return false;
}

bool OpenLocked(Store& store, const fs::path& requested) {
  LeaveStore(store);
  InstallMemory(store, "preferences are kept in memory only");
  if (requested.empty()) {
    store.lock.reset();
    Log::Error("[PlayerPrefs] Open needs a file path; keeping preferences in memory only");
    return false;
  }
  // An absolute path is never taken for a URI or for SQLite's ":memory:" name.
  std::error_code ec;
  const fs::path file = fs::absolute(requested, ec).lexically_normal();
  if (ec) {
    store.lock.reset();
    Log::Error("[PlayerPrefs] cannot resolve {}: {}; keeping preferences in memory only",
               requested.string(), ec.message());
    return false;
  }
  auto in_memory = [&](const std::string& why) {
    const std::string problem =
        fmt::format("{}: {}; progress will not be kept", file.string(), why);
    Log::Error("[PlayerPrefs] {}", problem);
    store.open_problem = problem;
    store.lock.reset();
    return false;
  };
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec) return in_memory("cannot create its folder (" + ec.message() + ")");
  if (!TakeFolder(store, file)) return false;

  prefs_db::Attempt attempt = prefs_db::TryOpen(file);
  if (attempt.outcome == prefs_db::Outcome::Damaged) {
    std::string move_error;
    const std::optional<fs::path> moved = prefs_db::MoveAside(file, &move_error);
    if (!moved) {
      return in_memory(
          fmt::format("not a readable preference store ({}) and cannot be moved "
                      "aside ({})",
                      attempt.reason, move_error));
    }
    Log::Error(
        "[PlayerPrefs] {} is not a readable preference store ({}); moved it to {} and started a "
        "fresh store",
        file.string(), attempt.reason, moved->string());
    attempt = prefs_db::TryOpen(file);
  }
  if (attempt.outcome == prefs_db::Outcome::Ready) {
    Install(store, attempt.db, file, false, {});
    return true;
  }
  // A store that exists but cannot be written is still the player's progress: read it into
  // memory. A busy one is left alone (its content cannot be read consistently now).
  const int primary = attempt.rc & 0xff;
  const bool busy = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
  std::error_code exists_ec;
  if (!busy && fs::is_regular_file(file, exists_ec)) {
    prefs_db::Attempt copy = prefs_db::ReadOnlyCopy(file);
    if (copy.outcome == prefs_db::Outcome::Ready) {
      const std::string problem = fmt::format(
          "{} can be read but not written ({}); the saved progress is used, but progress will not "
          "be kept",
          file.string(), attempt.reason);
      Log::Error("[PlayerPrefs] {}", problem);
      Install(store, copy.db, file, true, problem);
      return false;
    }
  }
  return in_memory("cannot open it (" + attempt.reason + ")");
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
  LeaveStore(store);
  InstallMemory(store, "preferences are kept in memory only");
  store.lock.reset();
}

std::filesystem::path PlayerPrefs::OpenPath() {
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  return store.read_only ? fs::path() : store.path;
}

namespace {

// The key's current value, read under the lock; a repair's notice is delivered after it.
std::optional<Value> ReadNow(const std::string& key) {
  Store& store = TheStore();
  Notice notice;
  std::optional<Value> value;
  {
    std::lock_guard lock(store.mutex);
    value = ReadDeclared(store, key, &notice);
  }
  Deliver(notice);
  return value;
}

// Records a write unless the key's rule refuses it, and commits it outside a batch.
void Write(const char* call, const std::string& key, Value value) {
  Store& store = TheStore();
  Notice notice;
  {
    std::lock_guard lock(store.mutex);
    if (!MaySet(store, call, key, value)) return;
    notice = Change(store, key, std::move(value));
  }
  Deliver(notice);
}

}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int default_value) {
  const std::optional<Value> value = ReadNow(key);
  if (!value || value->kind != kInt) return default_value;
  return static_cast<int>(value->integer);
}

float PlayerPrefs::GetFloat(const std::string& key, float default_value) {
  const std::optional<Value> value = ReadNow(key);
  if (!value || value->kind != kFloat) return default_value;
  return std::bit_cast<float>(static_cast<std::uint32_t>(value->integer));
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& default_value) {
  std::optional<Value> value = ReadNow(key);
  if (!value || value->kind != kString) return default_value;
  return std::move(value->text);
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
  Write("SetInt", key, Made(kInt, value));
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
  Write("SetFloat", key, Made(kFloat, std::bit_cast<std::uint32_t>(value)));
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  Value text;
  text.kind = kString;
  text.type = SQLITE_TEXT;
  text.text = value;
  Write("SetString", key, std::move(text));
}

bool PlayerPrefs::HasKey(const std::string& key) {
  return ReadNow(key).has_value();
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  Store& store = TheStore();
  Notice notice;
  {
    std::lock_guard lock(store.mutex);
    notice = Change(store, key, std::nullopt);
  }
  Deliver(notice);
}

void PlayerPrefs::DeleteAll() {
  Store& store = TheStore();
  Notice notice;
  {
    std::lock_guard lock(store.mutex);
    store.pending = {};
    store.pending.clear_all = true;
    if (store.batch_depth == 0) notice = Commit(store, false);
  }
  Deliver(notice);
}

bool PlayerPrefs::Flush() {
  Store& store = TheStore();
  Notice notice;
  bool stored = false;
  {
    std::lock_guard lock(store.mutex);
    notice = Commit(store, true);
    stored = store.pending.empty();
  }
  Deliver(notice);
  return stored;
}

PrefsSaveStatus PlayerPrefs::Status() {
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  return StatusOf(store);
}

void PlayerPrefs::Declare(std::vector<PrefKeyRule> rules) {
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  store.rules = PrefKeyRules(std::move(rules));
  store.reported_malformed.clear();
}

void PlayerPrefs::SetSaveListener(std::function<void(const PrefsSaveStatus&)> listener) {
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  store.listener = std::move(listener);
}

PlayerPrefs::Batch::Batch() {
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  ++store.batch_depth;
}

PlayerPrefs::Batch::~Batch() {
  Store& store = TheStore();
  Notice notice;
  {
    std::lock_guard lock(store.mutex);
    if (--store.batch_depth == 0) notice = Commit(store, false);
  }
  Deliver(notice);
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
