/*
 * Carries records from callers to an SQLite table through a queue guarded by mutex_. With a writer
 * thread, Run opens the file and is the sole user of db_ and insert_ until the destructor has
 * joined it; without one, the constructor opens the file and Write commits directly. Two running
 * totals let Flush know when its records are done, since a batch already taken from the queue may
 * still be unwritten.
 */
#include "services/analytics/provider_sink.h"

#include <sqlite3.h>

#include "engine/core/log.h"

namespace Kavro {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS sent (id INTEGER PRIMARY KEY AUTOINCREMENT, time_ms INTEGER NOT "
    "NULL, kind TEXT NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL)";

// The most records one batch takes from the queue before it lets new ones in.
constexpr size_t kBatch = 64;

}  // namespace

ProviderSink::ProviderSink(std::filesystem::path file, bool writerThread) : file_(std::move(file)) {
  if (writerThread)
    writer_ = std::thread([this] { Run(); });
  else
    Open();
}

ProviderSink::~ProviderSink() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so the writer cannot miss it between testing its condition and going to
    // sleep, which would leave the join below waiting forever.
    stopping_ = true;
  }
  wake_.notify_all();
  if (writer_.joinable()) writer_.join();
  Close();
}

void ProviderSink::Write(SinkRecord record) {
  if (!writer_.joinable()) {
    Commit(record);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(record));
    ++queuedTotal_;
  }
  wake_.notify_one();
}

void ProviderSink::Flush() {
  std::unique_lock lock(mutex_);
  // Fixes the goal at the time of the call: with 10 queued and 7 handled it waits for 10, whatever
  // is queued later. Without a writer thread both totals stay 0 and it returns at once.
  const int64_t target = queuedTotal_;
  written_.wait(lock, [&] { return handledTotal_ >= target || !writer_.joinable(); });
}

bool ProviderSink::Open() {
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  // Each step runs only if the one before succeeded. In WAL mode with synchronous NORMAL a commit
  // need not wait for a disk sync, so a power loss can undo the latest commits but leaves the
  // database consistent.
  if (sqlite3_open(file_.string().c_str(), &db_) != SQLITE_OK ||
      sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_,
                         "INSERT INTO sent (time_ms, kind, name, params) VALUES (?1, ?2, ?3, ?4)",
                         -1, &insert_, nullptr) != SQLITE_OK) {
    engine::Log::Error("[ProviderSink] {} cannot be written ({}); its records are dropped",
                       file_.string(), db_ ? sqlite3_errmsg(db_) : "out of memory");
    sqlite3_finalize(insert_);
    // A null statement is what makes Commit drop records. The handle stays until Close, since
    // SQLite can return one even when opening fails.
    insert_ = nullptr;
    return false;
  }
  return true;
}

void ProviderSink::Commit(const SinkRecord& r) {
  if (!insert_) return;
  // One transaction per record: what is committed is always whole.
  sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_bind_int64(insert_, 1, r.timeMs);
  sqlite3_bind_text(insert_, 2, r.kind.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(insert_, 3, r.name.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(insert_, 4, r.params.c_str(), -1, SQLITE_TRANSIENT);
  const int step = sqlite3_step(insert_);
  // Readies the statement for the next record; the step's result is kept above because the COMMIT
  // depends on it.
  sqlite3_reset(insert_);
  if (step != SQLITE_DONE || sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    engine::Log::Warning("[ProviderSink] {}: record '{}' not stored: {}", file_.string(), r.name,
                         sqlite3_errmsg(db_));
    // Without this a failed record would leave its transaction open, and the next BEGIN would fail
    // inside it.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

void ProviderSink::Close() {
  // The statement goes first, as sqlite3_close refuses a connection that still has one.
  sqlite3_finalize(insert_);
  insert_ = nullptr;
  sqlite3_close(db_);
  db_ = nullptr;
}

void ProviderSink::Run() {
  Open();
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    // Stopping ends the loop only once the queue is empty: 150 waiting records still go out as
    // batches of 64, 64 and 22.
    if (queue_.empty() && stopping_) break;
    std::vector<SinkRecord> batch;
    while (!queue_.empty() && batch.size() < kBatch) {
      batch.push_back(std::move(queue_.front()));
      queue_.pop_front();
    }
    // The disk work runs unlocked on the local batch, so Write can go on queueing meanwhile.
    lock.unlock();
    for (const SinkRecord& r : batch) Commit(r);
    lock.lock();
    // Counts failed records too; otherwise Flush would never return on a file that cannot be
    // written.
    handledTotal_ += static_cast<int64_t>(batch.size());
    written_.notify_all();
  }
}

std::vector<SinkRecord> ProviderSink::ReadAll(const std::filesystem::path& file) {
  std::vector<SinkRecord> out;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return out;
  }
  sqlite3_stmt* q = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT time_ms, kind, name, params FROM sent ORDER BY id", -1, &q,
                         nullptr) == SQLITE_OK) {
    auto text = [q](int col) {
      const unsigned char* t = sqlite3_column_text(q, col);
      return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    while (sqlite3_step(q) == SQLITE_ROW)
      out.push_back({text(1), text(2), text(3), sqlite3_column_int64(q, 0)});
  }
  sqlite3_finalize(q);
  sqlite3_close(db);
  return out;
}

}  // namespace Kavro
