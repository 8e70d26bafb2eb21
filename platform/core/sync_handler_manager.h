// SyncHandlerManager: the callback queue of one behaviour (BehaviourSync owns one). Any thread may
// queue a SyncHandler; the queue is served on the main thread, once per frame of its behaviour
// (onUpdate), and at once when the queuing thread is the main thread itself.
//
// Order: lower priority values first, equal values in arrival order. One serving either runs the
// first queued handler or removes it once it has run, so a backlog drains one call every second
// serving. The lock guards the list and the count only; callbacks run outside it and may queue
// further calls (they run at a later serving).
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/sync_handler.h"

namespace pqutil {

class SyncHandlerManager {
 public:
  SyncHandlerManager() = default;
  SyncHandlerManager(const SyncHandlerManager&) = delete;
  SyncHandlerManager& operator=(const SyncHandlerManager&) = delete;

  // Queues `handler` from any thread; served at once when called on the main thread. False (and
  // nothing queued) for a null handler.
  bool SyncCallHandler(std::shared_ptr<SyncHandler> handler);
  // Queues without serving. False for a null handler.
  bool AddCallHandler(std::shared_ptr<SyncHandler> handler);

  // Records the calling thread as the main thread; the owning behaviour calls it when it starts.
  void onStart();
  // Serves the queue once; the owning behaviour calls it every frame on the main thread.
  void onUpdate();

  // Blocks the calling thread until `handler` has completed or `timeout_ticks` (units of 100 ns)
  // have passed, checking every 50 ms; true when it completed. Meant for worker threads: on the
  // main thread nothing serves the queue while it waits, so it can only time out.
  bool SyncCallWait(const std::shared_ptr<SyncHandler>& handler, int64_t timeout_ticks);

  std::thread::id mainThreadId() const { return _threadId.load(); }
  bool onMainThread() const { return std::this_thread::get_id() == _threadId.load(); }
  // Entries still queued, finished ones not yet removed included.
  int32_t handlerCount() const;
  // The names of the queued entries in serving order (for diagnostics and tests).
  std::vector<std::string> queuedNames() const;

 private:
  // Runs one handler unless it is missing, completed or already running; true when it ran.
  bool CallHandler(const std::shared_ptr<SyncHandler>& handler);

  std::atomic<std::thread::id> _threadId{};
  mutable std::mutex _mutex;
  int32_t _handlerCount = 0;
  std::list<std::shared_ptr<SyncHandler>> _handlerList;
};

}  // namespace pqutil
