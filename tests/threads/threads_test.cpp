// The worker threads of the ad network and the analytics sinks, and the sync queue they post
// into, driven hard from several threads at once; built alone under ThreadSanitizer (and in the
// normal suite), where any data race between them fails the run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "platform/core/sync_handler_manager.h"
#include "services/ads/local_ad_network.h"
#include "services/analytics/provider_sink.h"

namespace {

using pqutil::SyncEventArgs;
using pqutil::SyncHandler;
using pqutil::SyncHandlerManager;

// Hands every event to a sync queue, as the SDK bridge does; counts what ran on the main thread.
class QueueingListener final : public Kavro::AdNetworkListener {
 public:
  // The handle is taken by value and moved in. Later posts go through it and never through the
  // manager itself, which may already be gone.
  explicit QueueingListener(SyncHandlerManager::Handle queue) : queue_(std::move(queue)) {}
  // Atomic because the network may call the listener from its own threads while the test thread
  // raises events too. The plain counter below needs no such care, since it changes only inside
  // handlers that onUpdate runs on the test thread.
  std::atomic<int> posted{0};
  int ran = 0;  // main thread only

  void OnInterstitialReady() override { Post(); }
  void OnInterstitialLoadFailed(const Kavro::AdNetworkError&) override { Post(); }
  void OnInterstitialShowSucceeded() override { Post(); }
  void OnInterstitialShowFailed(const Kavro::AdNetworkError&) override { Post(); }
  void OnInterstitialClicked() override { Post(); }
  void OnInterstitialOpened() override { Post(); }
  void OnInterstitialClosed() override { Post(); }
  void OnRewardedOpened() override { Post(); }
  void OnRewardedStarted() override { Post(); }
  void OnRewardedEnded() override { Post(); }
  void OnRewarded(const std::string&, int, const std::string&) override { Post(); }
  void OnRewardedClosed() override { Post(); }
  void OnRewardedAvailabilityChanged(bool) override { Post(); }
  void OnRewardedShowFailed(const Kavro::AdNetworkError&) override { Post(); }
  void OnRewardedClicked() override { Post(); }

 private:
  void Post() {
    // Counted before the handler is queued, so the total never lags behind the handlers that ran,
    // and an event that a destroyed queue drops is counted as well.
    ++posted;
    // The handler captures a bare this, so the listener must outlive every handler still queued.
    // Both tests keep a shared_ptr to it in the test body for that reason.
    queue_.Post(SyncHandler::Make([this](SyncHandlerManager*, const SyncEventArgs&) { ++ran; }));
  }
  SyncHandlerManager::Handle queue_;
};

TEST(ThreadsTest, TheNetworkLoadsAndShowsWhileOtherThreadsAskAndTheQueueIsServed) {
  Kavro::AdNetworkConfig config;
  config.fill = 0.5;
  config.fail = 0.2;
  config.latencyMs = 0;
  config.retrySeconds = 0.1f;
  config.appKey = "0123abcd";
  SyncHandlerManager queue;
  queue.onStart();
  auto listener = std::make_shared<QueueingListener>(queue.handle());
  {
    // The inner block ends the network's life before the queue is drained and the two counts are
    // compared.
    Kavro::LocalAdNetwork network(config);
    network.SetListener(listener);
    network.SetPresenter([](Kavro::AdUnit, float) { return true; });
    // This fatal assertion has to stay ahead of the threads: it returns from the test on failure,
    // and destroying a std::thread that is still joinable terminates the program.
    ASSERT_TRUE(network.Init(config.appKey, true, true));
    std::atomic<bool> stop{false};
    std::vector<std::thread> askers;
    // The askers hold the network and the flag by reference, so they must be joined before this
    // block ends. They load, ask and report pauses but never show, which leaves the test thread as
    // the only one that uses up a ready ad.
    for (int t = 0; t < 3; ++t)
      askers.emplace_back([&] {
        while (!stop) {
          network.LoadInterstitial();
          (void)network.IsInterstitialReady();
          (void)network.IsRewardedVideoAvailable();
          network.OnApplicationPause(false);
        }
      });
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    while (std::chrono::steady_clock::now() < until) {
      if (network.IsRewardedVideoAvailable()) {
        network.ShowRewardedVideo("DefaultRewardedVideo");
        // The presenter only answers true and displays nothing, so the test reports the stages of
        // the view itself, in the order start, finish, close.
        network.ViewStarted(Kavro::AdUnit::RewardedVideo);
        network.ViewFinished(Kavro::AdUnit::RewardedVideo);
        network.ViewClosed(Kavro::AdUnit::RewardedVideo);
      }
      if (network.IsInterstitialReady()) {
        network.ShowInterstitial("DefaultInterstitial");
        network.ViewStarted(Kavro::AdUnit::Interstitial);
        network.ViewClosed(Kavro::AdUnit::Interstitial);
      }
      // Serving the queue inside the loop lets handlers run while the other threads are still
      // posting.
      queue.onUpdate();
    }
    stop = true;
    for (auto& t : askers) t.join();
  }
  while (queue.handlerCount() > 0) queue.onUpdate();
  // Without this check a run that posted nothing would pass the comparison below as 0 == 0.
  EXPECT_GT(listener->posted.load(), 0);
  EXPECT_EQ(listener->ran, listener->posted.load()) << "every posted event ran, once";
}

TEST(ThreadsTest, AQueueDestroyedWhileTheNetworkStillPostsDropsTheLateEvents) {
  Kavro::AdNetworkConfig config;
  config.fill = 0;
  config.latencyMs = 0;
  config.retrySeconds = 0.1f;
  config.appKey = "0123abcd";
  Kavro::LocalAdNetwork network(config);
  // Held by pointer so that the queue can be destroyed in mid-test while the network and the
  // listener, with its handle, live on.
  auto queue = std::make_unique<SyncHandlerManager>();
  queue->onStart();
  auto listener = std::make_shared<QueueingListener>(queue->handle());
  network.SetListener(listener);
  network.Init(config.appKey, true, true);
  for (int i = 0; i < 200; ++i) {
    network.LoadInterstitial();
    queue->onUpdate();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  queue.reset();  // the behaviour goes; the network keeps loading and telling
  // Waits 150 ms, longer than the 0.1 s set as retrySeconds, so the network has time to act by
  // itself with the queue gone. Nothing is asserted after this: the test passes by reaching its
  // end without a crash or a sanitizer report.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  for (int i = 0; i < 50; ++i) network.LoadInterstitial();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

TEST(ThreadsTest, SinksTakeRecordsFromManyThreadsAndFlushAll) {
  // The process id keeps two runs at the same time from sharing one database, and the removal
  // clears a file left behind by an earlier process with the same id.
  const auto file = std::filesystem::temp_directory_path() /
                    ("kavro_threads_sink_" + std::to_string(::getpid()) + ".sqlite");
  std::filesystem::remove(file);
  {
    Kavro::ProviderSink sink(file);
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
      writers.emplace_back([&sink, t] {
        for (int i = 0; i < 100; ++i)
          sink.Write({"event", "e" + std::to_string(t), "{}", int64_t{i}});
      });
    for (auto& w : writers) w.join();
    // Flushed only after the writers are joined, so all 4 x 100 = 400 records have been handed
    // over before the file is read back.
    sink.Flush();
    EXPECT_EQ(Kavro::ProviderSink::ReadAll(file).size(), 400u);
  }
  // SQLite can leave its write-ahead log and shared-memory files beside the database. They are
  // removed after the sink is closed, and a name that does not exist is no error.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
}

}  // namespace
