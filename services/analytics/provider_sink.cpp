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

ProviderSink::ProviderSink(std::filesystem::path file) : file_(std::move(file)) {
  writer_ = std::thread([this] { Run(); });
}

ProviderSink::~ProviderSink() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  writer_.join();
}

void ProviderSink::Write(SinkRecord record) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(record));
    ++queuedTotal_;
  }
  wake_.notify_one();
}

void ProviderSink::Flush() {
  std::unique_lock lock(mutex_);
  const int64_t target = queuedTotal_;
  written_.wait(lock, [&] { return handledTotal_ >= target || !writer_.joinable(); });
}

void ProviderSink::Run() {
  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  if (sqlite3_open(file_.string().c_str(), &db) != SQLITE_OK ||
      sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db,
                         "INSERT INTO sent (time_ms, kind, name, params) VALUES (?1, ?2, ?3, ?4)",
                         -1, &insert, nullptr) != SQLITE_OK) {
    engine::Log::Error("[ProviderSink] {} cannot be written ({}); its records are dropped",
                       file_.string(), db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_finalize(insert);
    insert = nullptr;
  }
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty() && stopping_) break;
    std::vector<SinkRecord> batch;
    while (!queue_.empty() && batch.size() < kBatch) {
      batch.push_back(std::move(queue_.front()));
      queue_.pop_front();
    }
    lock.unlock();
    for (const SinkRecord& r : batch) {
      if (!insert) continue;
      // One transaction per record: what is committed is always whole.
      sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
      sqlite3_bind_int64(insert, 1, r.timeMs);
      sqlite3_bind_text(insert, 2, r.kind.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 3, r.name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 4, r.params.c_str(), -1, SQLITE_TRANSIENT);
      const int step = sqlite3_step(insert);
      sqlite3_reset(insert);
      if (step != SQLITE_DONE ||
          sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        engine::Log::Warning("[ProviderSink] {}: record '{}' not stored: {}", file_.string(),
                             r.name, sqlite3_errmsg(db));
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      }
    }
    lock.lock();
    handledTotal_ += static_cast<int64_t>(batch.size());
    written_.notify_all();
  }
  lock.unlock();
  sqlite3_finalize(insert);
  sqlite3_close(db);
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
