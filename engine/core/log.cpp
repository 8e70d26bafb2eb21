/*
 * Sends each log line to stderr when its level reaches the threshold, and to every attached sink
 * whatever its level. One process-wide state holds the threshold and the sinks, and its mutex
 * guards each access. A LogCapture attaches itself as a sink for its lifetime and keeps copies of
 * the entries under a mutex of its own.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::map<int, Log::Sink> sinks;
  // Ids only count up, so removing an old id cannot detach a newer sink.
  int next_id = 1;
  LogLevel stderr_level = LogLevel::Warning;
  LogState() {
    // Read once, when the state is first used; an unrecognised value leaves the threshold at
    // Warning.
    if (const char* env = std::getenv("KAVRO_LOG")) {
      if (!std::strcmp(env, "debug")) stderr_level = LogLevel::Debug;
      if (!std::strcmp(env, "info")) stderr_level = LogLevel::Info;
      if (!std::strcmp(env, "error")) stderr_level = LogLevel::Error;
    }
  }
};

LogState& State() {
  // Mutable static: the log and its sinks serve every thread and engine of the process.
  static LogState state;
  return state;
}

const char* LevelName(LogLevel l) {
  switch (l) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (level >= s.stderr_level) {
    // The precision bounds the print because a string_view need not end in a NUL.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()),
                 text.data());
  }
  if (s.sinks.empty()) return;
  LogEntry entry{level, std::string(text)};
  // Sinks run in ascending id order with the non-recursive mutex held, so a sink must not call
  // back into Log.
  for (auto& [id, sink] : s.sinks) sink(entry);
}

int Log::AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.next_id++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(id);
}

void Log::SetStderrLevel(LogLevel level) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.stderr_level = level;
}

LogLevel Log::StderrLevel() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.stderr_level;
}

LogCapture::LogCapture() {
  sink_id_ = Log::AddSink([this](const LogEntry& e) {
    // Taken while the log's lock is held; the readers below take only this one, so the two are
    // never locked in the opposite order.
    std::lock_guard lock(mutex_);
    entries_.push_back(e);
  });
}

LogCapture::~LogCapture() {
  // Waits for the log's lock, so a Write in progress finishes with this sink before the members it
  // uses are destroyed.
  Log::RemoveSink(sink_id_);
}

std::vector<LogEntry> LogCapture::entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (auto& e : entries_) out.push_back(e.text);
  return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
  return Count(fragment) > 0;
}

// Counts matching entries, not occurrences: a line holding the fragment twice adds one.
int LogCapture::Count(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (auto& e : entries_)
    if (e.text.find(fragment) != std::string::npos) ++n;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace engine
