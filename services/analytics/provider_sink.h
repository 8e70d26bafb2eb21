// ProviderSink: where one analytics provider writes what it would send to its service, an SQLite
// file in the user folder. Write only queues the record; a writer thread takes the queue in
// batches and commits each record in its own transaction, so a frame never waits for the disk
// and a kill loses at most the records not yet committed, never part of one.
//
// Records: kind ("event", "user_property" or "startup"), name, parameters as JSON text and the
// wall time in milliseconds since 1970 (UTC). The destructor writes what is queued and stops the
// thread. A file that cannot be opened is logged once and its records are dropped. A build without
// threads commits each record as it is written, on the caller's thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/threads.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Kavro {

struct SinkRecord {
  std::string kind;
  std::string name;
  std::string params;  // JSON object text
  int64_t timeMs = 0;
};

class ProviderSink {
 public:
  // `writerThread` false: each record is committed by Write, on the caller's thread.
  explicit ProviderSink(std::filesystem::path file, bool writerThread = engine::kThreadsAvailable);
  ~ProviderSink();
  ProviderSink(const ProviderSink&) = delete;
  ProviderSink& operator=(const ProviderSink&) = delete;

  // Any thread; never blocks on the disk.
  void Write(SinkRecord record);
  // Waits until everything queued before the call is committed (tests, the dump, shutdown).
  void Flush();
  const std::filesystem::path& file() const { return file_; }

  // Every record in `file`, oldest first; empty when it does not exist or cannot be read.
  static std::vector<SinkRecord> ReadAll(const std::filesystem::path& file);

 private:
  void Run();
  // Opens the file and prepares the insert; false (logged) when it cannot be written.
  bool Open();
  void Commit(const SinkRecord& record);
  void Close();

  const std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, written_;
  std::deque<SinkRecord> queue_;
  // Records queued and records handled (committed, or dropped by a sink that cannot write).
  int64_t queuedTotal_ = 0, handledTotal_ = 0;
  bool stopping_ = false;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  std::thread writer_;
};

}  // namespace Kavro
