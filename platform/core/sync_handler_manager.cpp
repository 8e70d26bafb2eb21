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

SyncHandlerManager::SyncHandlerManager() : queue_(std::make_shared<Queue>()) {
  queue_->owner = this;
}

SyncHandlerManager::~SyncHandlerManager() {
  // Handlers may hold what their behaviour owned; they go now, not with the last handle, and
  // outside the lock, since what they hold may post on its way out.
  std::list<std::shared_ptr<SyncHandler>> dropped;
  std::lock_guard lock(queue_->mutex);
  queue_->open = false;
  queue_->owner = nullptr;
  dropped.swap(queue_->handlerList);
  queue_->handlerCount = 0;
}

bool SyncHandlerManager::Queue::Insert(std::shared_ptr<SyncHandler> handler) {
  engine::Log::Debug("[SyncHandlerManager] AddCallHandler: {}", handler->name());
  // The queue as it stands after this insert, logged once the lock is released.
  std::vector<std::pair<std::string, int32_t>> queued;
  {
    std::lock_guard lock(mutex);
    if (!open) return false;
    auto later = std::find_if(handlerList.begin(), handlerList.end(),
                              [&](const auto& h) { return h->priority() > handler->priority(); });
    handlerList.insert(later, std::move(handler));
    handlerCount += 1;
    queued.reserve(handlerList.size());
    for (const auto& h : handlerList) queued.emplace_back(h->name(), h->priority());
  }
  for (size_t position = 0; position < queued.size(); ++position)
    engine::Log::Debug("[SyncHandlerManager]   [{}] {} (priority {})", position,
                       queued[position].first, queued[position].second);
  return true;
}

bool SyncHandlerManager::SyncCallHandler(std::shared_ptr<SyncHandler> handler) {
  if (!handler) {
    engine::Log::Warning("[SyncHandlerManager] SyncCallHandler: no handler given; nothing queued");
    return false;
  }
  return handle().Post(std::move(handler));
}

bool SyncHandlerManager::AddCallHandler(std::shared_ptr<SyncHandler> handler) {
  if (!handler) return false;
  return queue_->Insert(std::move(handler));
}

bool SyncHandlerManager::Handle::Post(std::shared_ptr<SyncHandler> handler) const {
  if (!handler) return false;
  const std::shared_ptr<Queue> queue = queue_.lock();
  if (!queue) return false;
  const std::thread::id main = queue->threadId.load();
  engine::Log::Debug("[SyncHandlerManager] SyncCallHandler main thread: {}, current thread: {}",
                     ThreadText(main), ThreadText(std::this_thread::get_id()));
  if (!queue->Insert(std::move(handler))) {
    engine::Log::Debug("[SyncHandlerManager] the queue's behaviour is gone; the call is dropped");
    return false;
  }
  if (std::this_thread::get_id() != main) return true;
  SyncHandlerManager* owner = nullptr;
  {
    std::lock_guard lock(queue->mutex);
    owner = queue->owner;
  }
  if (owner) owner->onUpdate();
  return true;
}

bool SyncHandlerManager::Handle::expired() const {
  const std::shared_ptr<Queue> queue = queue_.lock();
  if (!queue) return true;
  std::lock_guard lock(queue->mutex);
  return !queue->open;
}

std::thread::id SyncHandlerManager::mainThreadId() const {
  return queue_->threadId.load();
}

void SyncHandlerManager::onStart() {
  queue_->threadId.store(std::this_thread::get_id());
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
  // Held for the whole serving: a handler may destroy this manager's behaviour.
  const std::shared_ptr<Queue> queue = queue_;
  std::shared_ptr<SyncHandler> first;
  {
    std::lock_guard lock(queue->mutex);
    if (queue->handlerCount <= 0 || queue->handlerList.empty()) return;
    first = queue->handlerList.front();
  }
  if (CallHandler(first)) return;
  // Remove the entry that was looked at, not whatever is first now: another thread may have
  // queued a more urgent call in front of it meanwhile.
  std::lock_guard lock(queue->mutex);
  auto it = std::find(queue->handlerList.begin(), queue->handlerList.end(), first);
  if (it == queue->handlerList.end()) return;
  queue->handlerList.erase(it);
  queue->handlerCount -= 1;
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
  std::lock_guard lock(queue_->mutex);
  return queue_->handlerCount;
}

std::vector<std::string> SyncHandlerManager::queuedNames() const {
  std::lock_guard lock(queue_->mutex);
  std::vector<std::string> out;
  for (const auto& h : queue_->handlerList) out.push_back(h->name());
  return out;
}

}  // namespace pqutil
