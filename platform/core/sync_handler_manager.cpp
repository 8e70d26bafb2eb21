/*
 * Queues calls from any thread in priority order and runs them when the queue is served. A call
 * enters the list under the lock, and onUpdate then takes the front entry and runs it with the
 * lock released. An entry that has run stays in the list until a later serving finds it finished
 * and removes it. Waiting threads watch the handler's own completion flag and never touch the
 * list.
 */
#include "platform/core/sync_handler_manager.h"

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <utility>

#include "engine/core/log.h"

namespace pqutil {
namespace {

std::string ThreadText(std::thread::id id) {
  std::ostringstream s;
  s << id;
  return s.str();
}

}  // namespace

bool SyncHandlerManager::SyncCallHandler(std::shared_ptr<SyncHandler> handler) {
  if (!handler) {
    engine::Log::Warning("[SyncHandlerManager] SyncCallHandler: no handler given; nothing queued");
    return false;
  }
  const bool main = onMainThread();
  engine::Log::Debug("[SyncHandlerManager] SyncCallHandler main thread: {}, current thread: {}",
                     ThreadText(_threadId.load()), ThreadText(std::this_thread::get_id()));
  AddCallHandler(std::move(handler));
  if (main) onUpdate();
  return true;
}

bool SyncHandlerManager::AddCallHandler(std::shared_ptr<SyncHandler> handler) {
  if (!handler) return false;
  engine::Log::Debug("[SyncHandlerManager] AddCallHandler: {}", handler->name());
  // The queue as it stands after this insert, logged once the lock is released.
  std::vector<std::pair<std::string, int32_t>> queued;
  {
    std::lock_guard lock(_mutex);
    // Stopping at the first strictly greater value keeps equal priorities in arrival order: with
    // 0, 5, 5 queued, a new 5 goes to the end and a 3 goes before the first 5.
    auto later = std::find_if(_handlerList.begin(), _handlerList.end(),
                              [&](const auto& h) { return h->priority() > handler->priority(); });
    _handlerList.insert(later, std::move(handler));
    _handlerCount += 1;
    queued.reserve(_handlerList.size());
    for (const auto& h : _handlerList) queued.emplace_back(h->name(), h->priority());
  }
  for (size_t position = 0; position < queued.size(); ++position)
    engine::Log::Debug("[SyncHandlerManager]   [{}] {} (priority {})", position,
                       queued[position].first, queued[position].second);
  return true;
}

void SyncHandlerManager::onStart() {
  // Until this runs, the stored id is the default one, which matches no running thread, so calls
  // queued earlier wait for onUpdate.
  _threadId.store(std::this_thread::get_id());
}

bool SyncHandlerManager::CallHandler(const std::shared_ptr<SyncHandler>& handler) {
  // Claim lets one caller through, so a handler queued twice still runs once.
  if (!handler || handler->completed() || !handler->Claim()) return false;
  engine::Log::Debug("[SyncHandlerManager] call {} (priority {})", handler->name(),
                     handler->priority());
  handler->exe(this);
  // Set after the callback returns, so a waiter that sees the flag also sees what the callback
  // wrote.
  handler->MarkCompleted();
  return true;
}

void SyncHandlerManager::onUpdate() {
  std::shared_ptr<SyncHandler> first;
  {
    std::lock_guard lock(_mutex);
    if (_handlerCount <= 0 || _handlerList.empty()) return;
    // This shared copy keeps the handler alive while it runs, even if a nested serving erases its
    // list entry.
    first = _handlerList.front();
  }
  // With A and B queued, the first serving runs A, the second removes A, the third runs B and the
  // fourth removes B. A callback that queues from inside itself on the main thread makes the
  // nested serving fail the claim and remove the running entry.
  if (CallHandler(first)) return;
  // Remove the entry that was looked at, not whatever is first now: another thread may have
  // queued a more urgent call in front of it meanwhile.
  std::lock_guard lock(_mutex);
  auto it = std::find(_handlerList.begin(), _handlerList.end(), first);
  if (it == _handlerList.end()) return;
  _handlerList.erase(it);
  _handlerCount -= 1;
}

bool SyncHandlerManager::SyncCallWait(const std::shared_ptr<SyncHandler>& handler,
                                      int64_t timeout_ticks) {
  if (!handler) return false;
  if (handler->completed()) return true;
  if (onMainThread())
    engine::Log::Warning(
        "[SyncHandlerManager] SyncCallWait on the main thread: '{}' cannot run while it waits",
        handler->name());
  // Counted in ticks throughout, so a huge timeout cannot overflow a finer clock unit.
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
  constexpr int64_t kCheckTicks = 500'000;  // 50 ms
  const auto start = std::chrono::steady_clock::now();
  while (!handler->completed()) {
    const int64_t elapsed =
        std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now() - start).count();
    if (elapsed >= timeout_ticks) return false;
    // The last sleep is cut to the time left: a timeout of 1,200,000 ticks sleeps about 500,000,
    // 500,000 and then at most 200,000. A zero or negative timeout has already returned false
    // above.
    std::this_thread::sleep_for(Ticks(std::min(kCheckTicks, timeout_ticks - elapsed)));
  }
  return true;
}

int32_t SyncHandlerManager::handlerCount() const {
  std::lock_guard lock(_mutex);
  return _handlerCount;
}

std::vector<std::string> SyncHandlerManager::queuedNames() const {
  std::lock_guard lock(_mutex);
  std::vector<std::string> out;
  for (const auto& h : _handlerList) out.push_back(h->name());
  return out;
}

}  // namespace pqutil
