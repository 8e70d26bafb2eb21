// One call queued onto the main thread: its arguments (SyncEventArgs), the callback
// (SyncEventHandler) and the queued entry itself (SyncHandler).
//
// SDK callbacks arrive on their own threads; they wrap what they received in a SyncHandler and
// hand it to a behaviour's SyncHandlerManager, which runs it later on the main thread. A handler
// is shared between the queue and whoever waits for it (SyncHandlerManager::SyncCallWait), so it
// travels as a std::shared_ptr. Its completion flag may be read from any thread; everything else
// is set at construction and only read afterwards.
#pragma once

#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace pqutil {

class SyncHandlerManager;

// Arguments of a queued call. ErrorFlag is true exactly when an error message was given.
struct SyncEventArgs {
  SyncEventArgs() = default;
  SyncEventArgs(std::any sender, std::any data, std::any param_a = {}, std::any param_b = {},
                std::string error_message = {})
      : ErrorFlag(!error_message.empty()),
        ErrorMessage(std::move(error_message)),
        Sender(std::move(sender)),
        Data(std::move(data)),
        ParamA(std::move(param_a)),
        ParamB(std::move(param_b)) {}

  bool ErrorFlag = false;
  std::string ErrorMessage;
  std::any Sender;  // whoever raised the event (an SDK wrapper), not the queue
  std::any Data;
  std::any ParamA;
  std::any ParamB;
};

// The callback of a queued call; `sender` is the queue that runs it.
template <class T>
using SyncEventHandler = std::function<void(SyncHandlerManager* sender, const T& args)>;

class SyncBaseHandler {
 public:
  virtual ~SyncBaseHandler() = default;
  virtual const SyncEventArgs& args() const = 0;
  virtual const SyncEventHandler<SyncEventArgs>& handler() const = 0;
};

class SyncHandler : public SyncBaseHandler {
 public:
  // `name` identifies the callback in the queue's log lines (the method it stands for).
  // Lower `priority` values run first; equal values run in arrival order.
  SyncHandler(SyncEventHandler<SyncEventArgs> handler, SyncEventArgs args, int32_t priority = 0,
              std::string name = "handler");

  static std::shared_ptr<SyncHandler> Make(SyncEventHandler<SyncEventArgs> handler,
                                           SyncEventArgs args = {}, int32_t priority = 0,
                                           std::string name = "handler") {
    return std::make_shared<SyncHandler>(std::move(handler), std::move(args), priority,
                                         std::move(name));
  }

  const SyncEventArgs& args() const override { return _args; }
  const SyncEventHandler<SyncEventArgs>& handler() const override { return _handler; }
  const std::string& name() const { return _name; }
  int32_t priority() const { return _priority; }
  bool completed() const { return _completed.load(std::memory_order_acquire); }

  // Calls the callback with (sender, args). The queue calls it once and then marks the handler
  // completed; an empty callback is logged and skipped.
  void exe(SyncHandlerManager* sender);

 private:
  friend class SyncHandlerManager;
  // Claims the one run of this handler; false when it already ran or is running (a callback
  // that queues again from inside itself serves the queue re-entrantly).
  bool Claim() { return !_claimed.exchange(true, std::memory_order_acq_rel); }
  void MarkCompleted() { _completed.store(true, std::memory_order_release); }

  SyncEventArgs _args;
  SyncEventHandler<SyncEventArgs> _handler;
  std::string _name;
  int32_t _priority;
  std::atomic<bool> _claimed{false};
  std::atomic<bool> _completed{false};
};

}  // namespace pqutil
