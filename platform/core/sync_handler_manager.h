// SyncHandlerManager: the callback queue of one behaviour (BehaviourSync owns one). Any thread may
// queue a SyncHandler; the queue is served on the main thread, once per frame of its behaviour
// (onUpdate), and at once when the queuing thread is the main thread itself.
//
// Order: lower priority values first, equal values in arrival order. One serving either runs the
// first queued handler or removes it once it has run, so a backlog drains one call every second
// serving. The lock guards the list and the count only; callbacks run outside it and may queue
// further calls (they run at a later serving).
//
// Worker threads hold a Handle, never the manager itself: the queue's state is shared between the
// manager and its handles, and the manager closes it when it is destroyed, so a post that comes
// after its behaviour is gone (an SDK callback that was already on its way) is refused with false
// and touches nothing that was freed.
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
  struct Queue;

 public:
  // A weak reference to one manager's queue, safe to copy to and use from any thread.
  class Handle {
   public:
    Handle() = default;
    // Queues `handler`; served at once when called on the main thread. False, and nothing
    // queued, for a null handler or once the manager is gone.
    bool Post(std::shared_ptr<SyncHandler> handler) const;
    // The manager is gone (or the handle was never given one).
    bool expired() const;

   private:
    friend class SyncHandlerManager;
    explicit Handle(std::weak_ptr<Queue> queue) : queue_(std::move(queue)) {}
    std::weak_ptr<Queue> queue_;
  };

  SyncHandlerManager();
  ~SyncHandlerManager();
  SyncHandlerManager(const SyncHandlerManager&) = delete;
  SyncHandlerManager& operator=(const SyncHandlerManager&) = delete;

  // What worker threads keep instead of a pointer to this manager.
  Handle handle() const { return Handle(queue_); }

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

  std::thread::id mainThreadId() const;
  bool onMainThread() const { return std::this_thread::get_id() == mainThreadId(); }
  // Entries still queued, finished ones not yet removed included.
  int32_t handlerCount() const;
  // The names of the queued entries in serving order (for diagnostics and tests).
  std::vector<std::string> queuedNames() const;

 private:
  // The list, its count and the main thread's id, shared with the handles. `owner` is this
  // manager until it is destroyed; only the main thread, which also destroys it, follows it.
  struct Queue {
    std::atomic<std::thread::id> threadId{};
    mutable std::mutex mutex;
    bool open = true;
    SyncHandlerManager* owner = nullptr;
    int32_t handlerCount = 0;
    std::list<std::shared_ptr<SyncHandler>> handlerList;
    // Inserts by priority; false once the queue is closed.
    bool Insert(std::shared_ptr<SyncHandler> handler);
  };

  // Runs one handler unless it is missing, completed or already running; true when it ran.
  bool CallHandler(const std::shared_ptr<SyncHandler>& handler);

  std::shared_ptr<Queue> queue_;
};

}  // namespace pqutil
