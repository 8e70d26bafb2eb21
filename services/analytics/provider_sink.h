// ProviderSink: where one analytics provider writes what it would send to its service, an SQLite
// file in the user folder. Write only queues the record; a writer thread takes the queue in
// batches and commits each record in its own transaction, so a frame never waits for the disk
// and a kill loses at most the records not yet committed, never part of one.
//
// Records: kind ("event", "user_property" or "startup"), name, parameters as JSON text and the
// wall time in milliseconds since 1970 (UTC). The destructor writes what is queued and stops the
// thread. A file that cannot be opened is logged once and its records are dropped.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Kavro {

struct SinkRecord {
  std::string kind;
  std::string name;
  std::string params;  // JSON object text
  int64_t timeMs = 0;
};

class ProviderSink {
 public:
  explicit ProviderSink(std::filesystem::path file);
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

  const std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, written_;
  std::deque<SinkRecord> queue_;
  // Records queued and records handled (committed, or dropped by a sink that cannot write).
  int64_t queuedTotal_ = 0, handledTotal_ = 0;
  bool stopping_ = false;
  std::thread writer_;
};

}  // namespace Kavro
