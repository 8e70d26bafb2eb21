/*
 * Pairs a queued callback with its arguments and runs them together when the queue asks.
 */
#include "platform/core/sync_handler.h"

#include "engine/core/log.h"

namespace pqutil {

SyncHandler::SyncHandler(SyncEventHandler<SyncEventArgs> handler, SyncEventArgs args,
                         int32_t priority, std::string name)
    : _args(std::move(args)),
      _handler(std::move(handler)),
      _name(std::move(name)),
      _priority(priority) {}

void SyncHandler::exe(SyncHandlerManager* sender) {
  // Calling an empty std::function throws, so this case is logged instead; the normal return lets
  // the queue still mark the handler completed.
  if (!_handler) {
    engine::Log::Warning("[SyncHandler] '{}' has no callback; nothing to run", _name);
    return;
  }
  _handler(sender, _args);
}

}  // namespace pqutil
