// The main-thread callback queue: order by priority, serving on the main thread, the one-call-
// per-two-servings pace, re-entrant queuing, waiting, and several producer threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

#include "platform/core/sync_handler_manager.h"
#include "tests/platform/platform_fixture.h"

using pqutil::SyncEventArgs;
using pqutil::SyncHandler;
using pqutil::SyncHandlerManager;
using namespace platform_test;

namespace {

// A handler that appends `name` to `ran` when it runs.
std::shared_ptr<SyncHandler> Noting(std::vector<std::string>& ran, const std::string& name,
                                    int priority = 0) {
  // The vector is captured by reference and must outlive every serving that can still run the
  // handler. The name is copied, and it is passed again as the last argument so that queuedNames()
  // can report it.
  return SyncHandler::Make(
      [&ran, name](SyncHandlerManager*, const SyncEventArgs&) { ran.push_back(name); }, {},
      priority, name);
}

// Serves until the queue is empty; returns how many servings it took.
int Drain(SyncHandlerManager& queue, int limit = 10000) {
  // handlerCount() includes calls that have run but are not yet removed, so a single fresh call
  // counts as two servings. The limit ends the loop if an entry never leaves the queue.
  int servings = 0;
  while (queue.handlerCount() > 0 && servings < limit) {
    queue.onUpdate();
    ++servings;
  }
  return servings;
}

TEST(SyncEventArgsTest, ErrorFlagIsSetExactlyWhenAMessageIsGiven) {
  EXPECT_FALSE(SyncEventArgs().ErrorFlag);
  EXPECT_FALSE(SyncEventArgs(std::string("sdk"), 5).ErrorFlag);
  const SyncEventArgs failed(std::string("sdk"), 5, {}, {}, "no fill");
  EXPECT_TRUE(failed.ErrorFlag);
  EXPECT_EQ(failed.ErrorMessage, "no fill");
  // any_cast throws unless the stored type matches exactly, so this also proves that the 5 was
  // kept as an int.
  EXPECT_EQ(std::any_cast<int>(failed.Data), 5);
}

TEST(SyncHandlerManagerTest, LowerPrioritiesRunFirstAndEqualOnesInArrivalOrder) {
  SyncHandlerManager queue;
  queue.onStart();
  std::vector<std::string> ran;
  queue.AddCallHandler(Noting(ran, "p0", 0));
  queue.AddCallHandler(Noting(ran, "p5", 5));
  queue.AddCallHandler(Noting(ran, "p3", 3));
  queue.AddCallHandler(Noting(ran, "p3-later", 3));
  queue.AddCallHandler(Noting(ran, "p-1", -1));
  // p-1 arrived last yet goes to the front, while p3-later passes p5 but stays behind p3, which
  // has the same priority.
  EXPECT_EQ(queue.queuedNames(), (std::vector<std::string>{"p-1", "p0", "p3", "p3-later", "p5"}));
  EXPECT_TRUE(ran.empty()) << "adding alone runs nothing";
  EXPECT_EQ(queue.handlerCount(), 5);
  // Each call takes one serving to run and one to be removed.
  EXPECT_EQ(Drain(queue), 10);
  EXPECT_EQ(ran, (std::vector<std::string>{"p-1", "p0", "p3", "p3-later", "p5"}));
}

TEST(SyncHandlerManagerTest, OneServingRunsTheFirstCallOrRemovesAFinishedOne) {
  // onStart is left out, which shows that onUpdate serves the queue even when no main thread has
  // been recorded.
  SyncHandlerManager queue;
  std::vector<std::string> ran;
  queue.AddCallHandler(Noting(ran, "a"));
  queue.AddCallHandler(Noting(ran, "b"));
  queue.onUpdate();
  EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
  EXPECT_EQ(queue.handlerCount(), 2) << "a has run but is still queued";
  queue.onUpdate();
  EXPECT_EQ(ran.size(), 1u);
  EXPECT_EQ(queue.queuedNames(), (std::vector<std::string>{"b"}));
  queue.onUpdate();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
  queue.onUpdate();
  // The four servings so far ran a, removed a, ran b and removed b, so this fifth one meets an
  // empty queue and must do nothing.
  queue.onUpdate();
  EXPECT_EQ(queue.handlerCount(), 0);
}

TEST(SyncHandlerManagerTest, MainThreadCallRunsDuringTheEnqueueWhenTheQueueIsEmpty) {
  SyncHandlerManager queue;
  queue.onStart();
  SyncHandlerManager* sender = nullptr;
  std::string got;
  auto h = SyncHandler::Make(
      [&](SyncHandlerManager* s, const SyncEventArgs& args) {
        sender = s;
        // The cast needs a std::string in Data, which is why the argument below is wrapped
        // explicitly. A bare literal would be stored as a const char* and the cast would throw.
        got = std::any_cast<std::string>(args.Data);
      },
      SyncEventArgs(std::string("ads"), std::string("rewarded")), 0, "OnRewarded");
  EXPECT_TRUE(queue.SyncCallHandler(h));
  EXPECT_TRUE(h->completed());
  EXPECT_EQ(sender, &queue) << "the queue is the sender";
  EXPECT_EQ(got, "rewarded");

  // The finished entry is still first, so the next main-thread call only clears it.
  std::vector<std::string> ran;
  queue.SyncCallHandler(Noting(ran, "second"));
  EXPECT_TRUE(ran.empty());
  // The serving made by this call takes whatever is first in the queue, not the handler just
  // passed in. It therefore runs "second" and leaves "third" waiting for a later serving.
  queue.SyncCallHandler(Noting(ran, "third"));
  EXPECT_EQ(ran, (std::vector<std::string>{"second"}));
}

TEST(SyncHandlerManagerTest, RefusesANullHandler) {
  SyncHandlerManager queue;
  queue.onStart();
  EXPECT_FALSE(queue.SyncCallHandler(nullptr));
  EXPECT_FALSE(queue.AddCallHandler(nullptr));
  // A refused null must not leave an entry behind, or a later serving would have to deal with it.
  EXPECT_EQ(queue.handlerCount(), 0);
}

TEST(SyncHandlerManagerTest, HandlerWithoutCallbackCompletesWithoutRunning) {
  SyncHandlerManager queue;
  queue.onStart();
  // Completion is what lets a serving remove an entry, so a handler with no callback must still be
  // marked complete to let the queue drain.
  auto empty = SyncHandler::Make(nullptr, {}, 0, "empty");
  EXPECT_TRUE(queue.SyncCallHandler(empty));
  EXPECT_TRUE(empty->completed());
  Drain(queue);
  EXPECT_EQ(queue.handlerCount(), 0);
}

TEST(SyncHandlerManagerTest, BeforeTheMainThreadIsKnownNothingRunsAtOnce) {
  SyncHandlerManager queue;
  std::vector<std::string> ran;
  queue.SyncCallHandler(Noting(ran, "early"));
  EXPECT_TRUE(ran.empty());
  queue.onUpdate();
  EXPECT_EQ(ran, (std::vector<std::string>{"early"}));
}

TEST(SyncHandlerManagerTest, CallbackThatQueuesAgainRunsEachCallOnce) {
  SyncHandlerManager queue;
  queue.onStart();
  std::vector<std::string> ran;
  auto inner = Noting(ran, "inner");
  auto outer = SyncHandler::Make(
      [&](SyncHandlerManager* q, const SyncEventArgs&) {
        ran.push_back("outer");
        // Serves the queue re-entrantly while outer is still running.
        q->SyncCallHandler(inner);
      },
      {}, 0, "outer");
  // This enqueue runs outer at once, and outer is still in the queue when its callback adds inner.
  // If the nested serving took outer for a fresh call, it would run it again and recurse without
  // end.
  queue.SyncCallHandler(outer);
  Drain(queue);
  EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
  EXPECT_TRUE(outer->completed());
  EXPECT_TRUE(inner->completed());
}

TEST(SyncHandlerManagerTest, WaitEndsWhenTheCallCompletesOrTheTimeoutPasses) {
  // Timeouts are given in ticks of 100 ns, so 120 ms is 1,200,000 ticks.
  constexpr int64_t kTicksPerMs = 10'000;
  SyncHandlerManager queue;
  queue.onStart();
  std::vector<std::string> ran;

  auto done = Noting(ran, "done");
  queue.SyncCallHandler(done);
  EXPECT_TRUE(queue.SyncCallWait(done, 0)) << "already completed";

  // This handler is never queued, so nothing can complete it and the wait can only end by its
  // timeout.
  auto never = Noting(ran, "never");
  // The result starts as true so that the false expected below must have come from the wait
  // itself.
  std::atomic<bool> waited{false}, result{true};
  std::chrono::steady_clock::duration took{};
  std::thread waiter([&] {
    const auto start = std::chrono::steady_clock::now();
    result = queue.SyncCallWait(never, 120 * kTicksPerMs);
    took = std::chrono::steady_clock::now() - start;
    waited = true;
  });
  waiter.join();
  EXPECT_FALSE(result);
  EXPECT_GE(took, std::chrono::milliseconds(120));
  // The upper bound leaves room for slow scheduling but still catches a wrong unit: 1,200,000
  // ticks read as microseconds would take 1.2 s.
  EXPECT_LT(took, std::chrono::milliseconds(1000));
  // A negative timeout and a null handler both return false at once instead of blocking.
  EXPECT_FALSE(queue.SyncCallWait(never, -5));
  EXPECT_FALSE(queue.SyncCallWait(nullptr, 100));
}

class SyncQueueThreadsTest : public PlatformTest {
 protected:
  ProbeSync* Owner() {
    auto* o = eng().CreateObject("Owner");
    auto* probe = o->AddComponent<ProbeSync>();
    Step();  // its start records this thread as the main thread
    return probe;
  }
};

TEST_F(SyncQueueThreadsTest, CallsFromSeveralProducersAllRunOnTheMainThreadInTheirOrder) {
  ProbeSync* owner = Owner();
  SyncHandlerManager& queue = owner->syncHandlerManager();
  constexpr int kProducers = 4;
  constexpr int kCallsEach = 150;
  const std::thread::id main_id = std::this_thread::get_id();

  // Written only by callbacks; a callback off the main thread would race here.
  struct Run {
    int producer, seq;
    std::thread::id thread;
  };
  std::vector<Run> runs;
  std::atomic<int> finished_producers{0};
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    // The producer number is captured by value because the loop changes p while the thread may
    // still be starting.
    producers.emplace_back([&, p] {
      for (int i = 0; i < kCallsEach; ++i) {
        // The handler usually runs after this iteration has ended, so p and i are copied into it
        // and only the long-lived vector is referenced.
        auto h = SyncHandler::Make(
            [&runs, p, i](SyncHandlerManager*, const SyncEventArgs&) {
              runs.push_back({p, i, std::this_thread::get_id()});
            },
            {}, 0, "producer" + std::to_string(p));
        EXPECT_TRUE(queue.SyncCallHandler(std::move(h)));
        if (i % 16 == 0) std::this_thread::yield();
      }
      // This is raised only after the producer's last call is queued, and the frame loop below
      // relies on that order.
      finished_producers += 1;
    });
  }
  // Frames run while the producers are still queuing; the bound only stops a hung test.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The producer count must be tested before the queue. Once all four have finished nothing more
  // can arrive, so an empty queue then means all 600 calls were served. Tested the other way
  // round, a last call could slip in between the two checks and be left behind.
  while ((finished_producers < kProducers || queue.handlerCount() > 0) &&
         std::chrono::steady_clock::now() < give_up)
    Step();
  // The threads are joined before the ASSERT below, which returns from the test on failure.
  // Destroying a std::thread that is still joinable would terminate the process.
  for (auto& t : producers) t.join();

  ASSERT_EQ(runs.size(), static_cast<size_t>(kProducers * kCallsEach)) << "nothing lost";
  // A missing key reads as 0, so each producer must start at 0 and rise by one. A lost, repeated
  // or swapped call breaks the match, while calls of different producers may interleave freely.
  std::map<int, int> next;
  for (const Run& r : runs) {
    EXPECT_EQ(r.thread, main_id);
    EXPECT_EQ(r.seq, next[r.producer]) << "producer " << r.producer << " out of order or twice";
    next[r.producer] = r.seq + 1;
  }
  EXPECT_EQ(queue.handlerCount(), 0);
}

TEST_F(SyncQueueThreadsTest, WorkerWaitsUntilTheMainThreadHasServedItsCall) {
  ProbeSync* owner = Owner();
  SyncHandlerManager& queue = owner->syncHandlerManager();
  std::atomic<bool> done{false}, completed{false};
  std::thread::id ran_on{};
  std::thread worker([&] {
    auto h = SyncHandler::Make(
        [&](SyncHandlerManager*, const SyncEventArgs&) { ran_on = std::this_thread::get_id(); }, {},
        0, "OnAdClosed");
    // The handler is passed as a copy of the pointer, since the worker still needs it for the
    // wait. Off the main thread this only queues the call.
    queue.SyncCallHandler(h);
    completed = queue.SyncCallWait(h, 50'000'000);  // 5 s
    // This is set whether or not the wait succeeded, so the frame loop stops early and the outcome
    // is read from completed.
    done = true;
  });
  // The main thread has to keep stepping here. Going straight to join would block the only thread
  // that serves the call, and the worker would wait out its full timeout.
  for (int i = 0; i < 2000 && !done; ++i) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  worker.join();
  EXPECT_TRUE(completed);
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

}  // namespace

namespace {

// A worker keeps posting through its handle while the queue's owner is destroyed under it: every
// post after the destruction is refused, none touches the freed queue (the sanitizer builds
// would report it), and none of the refused calls ever runs.
TEST(SyncHandlerHandleTest, APostAfterTheQueueIsGoneIsRefusedAndTouchesNothing) {
  std::atomic<int> ran{0};
  std::atomic<bool> gone{false};
  std::atomic<int> refusedAfter{0}, acceptedAfter{0};
  pqutil::SyncHandlerManager::Handle handle;
  std::thread worker;
  {
    auto queue = std::make_unique<SyncHandlerManager>();
    queue->onStart();
    handle = queue->handle();
    EXPECT_FALSE(handle.expired());
    // The worker gets its own copy of the handle, so it does not share the outer variable with
    // this thread.
    worker = std::thread([&, handle] {
      for (int i = 0; i < 20000; ++i) {
        // The flag is read before the post. If it is already true, the queue was destroyed before
        // the post began, so acceptance would be an error. A post that overlaps the destruction
        // may go either way and is not counted.
        const bool was_gone = gone.load();
        const bool accepted = handle.Post(SyncHandler::Make(
            [&ran](SyncHandlerManager*, const SyncEventArgs&) { ++ran; }, {}, 0, "late"));
        if (was_gone) (accepted ? acceptedAfter : refusedAfter)++;
      }
    });
    // Running and removing a call are separate servings, so these 50 run at most 25 calls.
    // Accepted calls can still be queued when the queue is destroyed, and they must be dropped
    // without running.
    for (int i = 0; i < 50; ++i) queue->onUpdate();
    queue.reset();
    // The flag is set only after reset has returned; set earlier, it would let the worker count a
    // rightly accepted post as a late one.
    gone = true;
  }
  const int ranWhileAlive = ran.load();
  worker.join();
  EXPECT_TRUE(handle.expired());
  EXPECT_FALSE(handle.Post(SyncHandler::Make([](SyncHandlerManager*, const SyncEventArgs&) {})));
  EXPECT_EQ(acceptedAfter.load(), 0);
  EXPECT_EQ(ran.load(), ranWhileAlive) << "nothing queued for a gone behaviour ever runs";
}

TEST(SyncHandlerHandleTest, APostFromTheMainThreadRunsAtOnceThroughTheHandle) {
  SyncHandlerManager queue;
  queue.onStart();
  int ran = 0;
  EXPECT_TRUE(queue.handle().Post(
      SyncHandler::Make([&ran](SyncHandlerManager*, const SyncEventArgs&) { ++ran; })));
  // No onUpdate is called, so the count of 1 shows that the post itself ran the callback.
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(pqutil::SyncHandlerManager::Handle().Post(
      SyncHandler::Make([](SyncHandlerManager*, const SyncEventArgs&) {})))
      << "a handle never given a queue refuses";
}

}  // namespace
