// The ad layer end to end on the local network: its events reach analytics, rewards come only
// from the reward event and exactly once whatever order the bridge hears, broken shows grant
// nothing, and the ad view stands the game still while it is up.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/time.h"
#include "services/ads/ad_view.h"
#include "tests/services/services_fixture.h"

namespace {

using namespace services_test;
using Kavro::AdFacade;
using Kavro::AdOutcome;
using Kavro::AdView;

// Null is how the tests below tell that the ad is gone, since views that are no longer alive are
// passed over. A caller that dereferences the result needs a view on screen.
AdView* OpenView() {
  auto* eng = engine::Engine::Current();
  for (auto* v : eng->FindObjectsOfType<AdView>(true))
    if (v->alive()) return v;
  return nullptr;
}

// Each case runs with the network's loader thread and without it (loads served by the frame).
class AdEventsTest : public ServicesTest, public ::testing::WithParamInterface<bool> {
 protected:
  // MakeAds hands this flag to the network's constructor, so it has to be set before a test body
  // runs.
  AdEventsTest() { loaderThread_ = GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(LoaderThread, AdEventsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "OwnThread" : "PolledByTheFrame";
                         });

// Three passes, each on a network of its own, because no single configuration gives fills, broken
// shows and failed loads together. The names of all passes are gathered in one set and compared at
// the end.
TEST_P(AdEventsTest, EveryEventOfTheNetworkReachesAnalytics) {
  std::set<std::string> seen;
  {
    AdFacade* ads = MakeAds();
    ASSERT_NE(ads, nullptr);
    ads->RequestInterstitialAd();
    ASSERT_TRUE(StepUntil([&] { return ads->IsInterstitialReady(); }));
    ASSERT_TRUE(ads->ShowInterstitialAd(nullptr));
    ASSERT_NE(OpenView(), nullptr);
    OpenView()->Click();
    // Close is refused while the countdown runs, so the test waits for the view to become
    // closable. The lambda dereferences the view, which therefore has to stay up for the whole
    // wait.
    ASSERT_TRUE(StepUntil([] { return OpenView()->closable(); }));
    OpenView()->Close();
    Step(2);
    ASSERT_EQ(OpenView(), nullptr);
    ASSERT_TRUE(StepUntil([&] { return ads->IsRewardedVideoReady(); }));
    ASSERT_TRUE(ads->ShowRewardedVideoAd(nullptr));
    OpenView()->Click();
    ASSERT_TRUE(StepUntil([] { return OpenView()->closable(); }));
    OpenView()->Close();
    Step(10);
    // The recorder is not cleared between passes, so names() also returns earlier events; the set
    // absorbs the repeats.
    for (const auto& n : analytics.names()) seen.insert(n);
  }
  // The failures: loads that never fill and shows that break off.
  eng_->DestroyAllObjects();
  // The engine was given a raw pointer to the network. The facade built on it goes first, then the
  // engine's pointer is cleared, and only then is the network freed; freeing it earlier would
  // leave a dangling pointer behind.
  eng_->Provide<Kavro::LocalAdNetwork>(nullptr);
  network_.reset();
  {
    // The override is applied on top of the always-filling defaults in MakeAds, so ads still load
    // and become ready, and only the show breaks off. That is why the view is expected to vanish
    // below without a call to Close.
    AdFacade* ads = MakeAds("showfail=1");
    ASSERT_TRUE(StepUntil([&] { return ads->IsRewardedVideoReady(); }));
    ASSERT_TRUE(ads->ShowRewardedVideoAd(nullptr));
    ASSERT_TRUE(StepUntil([] { return OpenView() == nullptr; }));
    ads->RequestInterstitialAd();
    ASSERT_TRUE(StepUntil([&] { return ads->IsInterstitialReady(); }));
    ASSERT_TRUE(ads->ShowInterstitialAd(nullptr));
    ASSERT_TRUE(StepUntil([] { return OpenView() == nullptr; }));
    Step(10);
    for (const auto& n : analytics.names()) seen.insert(n);
  }
  eng_->DestroyAllObjects();
  eng_->Provide<Kavro::LocalAdNetwork>(nullptr);
  network_.reset();
  {
    AdFacade* ads = MakeAds("fill=0,retry=0.1");
    ads->RequestInterstitialAd();
    // Only the interstitial is requested here; the rewarded video's failure has to be reported
    // without a request from the test.
    ASSERT_TRUE(StepUntil([&] {
      const auto n = analytics.names();
      return std::count(n.begin(), n.end(), "ad_interstitial_loaded_fail") > 0 &&
             std::count(n.begin(), n.end(), "ad_rewardedvideo_loaded_fail") > 0;
    }));
    for (const auto& n : analytics.names()) seen.insert(n);
  }
  const std::set<std::string> fifteen = {
      "ad_interstitial_loaded_ok",   "ad_interstitial_loaded_fail",  "ad_interstitial_show",
      "ad_interstitial_show_failed", "ad_interstitial_click",        "ad_interstitial_opened",
      "ad_interstitial_closed",      "ad_rewardedvideo_opened",      "ad_rewardedvideo_show",
      "ad_rewardedvideo_ended",      "ad_rewardedvideo_rewarded",    "ad_rewardedvideo_closed",
      "ad_rewardedvideo_loaded_ok",  "ad_rewardedvideo_show_failed", "ad_rewardedvideo_click"};
  for (const auto& name : fifteen) EXPECT_TRUE(seen.count(name)) << name << " never reported";
  EXPECT_TRUE(seen.count("ad_rewardedvideo_loaded_fail")) << "unavailability is reported too";
  // This covers the records of all three passes. A record without a "Type", or with one that is
  // not text, makes at() or std::get throw, which fails the test too.
  for (const auto& s : analytics.sent) {
    EXPECT_EQ(std::get<std::string>(s.params.at("Type")), "IronSource") << s.name;
    EXPECT_EQ(s.ignore,
              (Kavro::AnalyticsIgnore{"Adjust_Analytics_Provider", "AppsFlyer_Analytics_Provider",
                                      "Umeng_Analytics_Provider"}));
  }
}

TEST_P(AdEventsTest, ReportNamesFollowTheKindAndActionTables) {
  using Kavro::ActionAd;
  using Kavro::TypeAd;
  // A played interstitial has the bare kind as its name, while a played rewarded video gets a
  // suffix. An unlisted kind such as Reserve1 still gets the action's suffix, and the banner pair
  // below gives an empty name.
  EXPECT_EQ(AdFacade::AdEventName(TypeAd::Interstitial, ActionAd::PLAY_OK), "ad_interstitial");
  EXPECT_EQ(AdFacade::AdEventName(TypeAd::Rewardedvideo, ActionAd::PLAY_OK),
            "ad_rewardedvideo_rewarded");
  EXPECT_EQ(AdFacade::AdEventName(TypeAd::Reserve1, ActionAd::CLOSE), "ad_unknow_closed");
  EXPECT_EQ(AdFacade::AdEventName(TypeAd::Banner, ActionAd::LOADED), "");
  MakeAds();
  // Singleton() relies on MakeAds having created the facade. With an empty text and 3 as the last
  // argument, the record still carries a readable message, and its Value is 1, not 3.
  AdFacade::Singleton()->ReportAdData(TypeAd::Interstitial, ActionAd::ADS_REQ_FAIL, "", 3);
  ASSERT_FALSE(analytics.sent.empty());
  const auto& last = analytics.sent.back();
  EXPECT_EQ(last.name, "ad_interstitial_loaded_fail");
  EXPECT_EQ(std::get<std::string>(last.params.at("Message")), "internal error");
  EXPECT_EQ(std::get<std::string>(last.params.at("Type")), "none");
  EXPECT_EQ(std::get<int64_t>(last.params.at("Value")), 1);
}

// The bridge hears the rewarded video's events in the orders networks really send them; the
// caller must hear one result, true exactly when a reward event came.
TEST_P(AdEventsTest, RewardOnlyOnTheRewardEventAndExactlyOnceInAnyOrder) {
  // Wait is not a bridge event: it lets 60 frames pass, one second of game time, so that a result
  // held back for a late reward can settle.
  enum Ev { Opened, Started, Ended, Rewarded, Closed, Broke, Wait };
  struct Case {
    const char* what;
    std::vector<Ev> events;
    bool rewarded;
  };
  // In "reward after the close" only the two frames stepped after each event separate the close
  // from the reward, so a close alone must not settle the result as false that soon. The
  // unrewarded cases wait after the close or the break, and the stray close comes after the result
  // had time to settle.
  const Case cases[] = {
      {"watched to the end", {Opened, Started, Ended, Rewarded, Closed}, true},
      {"reward after the close", {Opened, Started, Ended, Closed, Rewarded}, true},
      {"reward and close twice",
       {Opened, Started, Ended, Rewarded, Rewarded, Closed, Closed},
       true},
      {"closed early", {Opened, Started, Closed, Wait}, false},
      {"closed early, twice", {Opened, Started, Closed, Closed, Wait}, false},
      {"broke off midway", {Opened, Started, Broke, Wait}, false},
      {"broke off, then a stray close", {Opened, Started, Broke, Wait, Closed, Wait}, false},
  };
  AdFacade* ads = MakeAds();
  ASSERT_NE(ads, nullptr);
  Kavro::AdSdkBridge* bridge = ads->bridge();
  // No view: the test is the network's side.
  network_->SetPresenter([](Kavro::AdUnit, float) { return true; });
  for (const Case& c : cases) {
    // All cases share one facade, so each waits until a video is ready again after the show before
    // it.
    ASSERT_TRUE(StepUntil([&] { return ads->IsRewardedVideoReady(); })) << c.what;
    // The callback holds a reference to this vector, which dies with the case. The frames stepped
    // at the end of the case give late results time to arrive while it still exists.
    std::vector<bool> results;
    ASSERT_TRUE(
        ads->ShowRewardedVideoAd([&](bool ok, const AdOutcome&) { results.push_back(ok); }));
    for (Ev e : c.events) {
      switch (e) {
        case Opened:
          bridge->RewardedOpened();
          break;
        case Started:
          bridge->RewardedStarted();
          break;
        case Ended:
          bridge->RewardedEnded();
          break;
        case Rewarded:
          bridge->Rewarded("DefaultRewardedVideo", 1, "reward");
          break;
        case Closed:
          bridge->RewardedClosed();
          break;
        case Broke:
          bridge->RewardedShowFailed({3, "stopped"});
          break;
        case Wait:
          for (int i = 0; i < 60; ++i) Step();
          break;
      }
      Step(2);
    }
    // No AdView exists to end the show, so the test tells the network itself. The 60 frames after
    // it would bring out a second, late result before the count is checked.
    network_->ViewClosed(Kavro::AdUnit::RewardedVideo);
    Step(60);
    // This has to stop the test when it fails, because results[0] below is invalid on an empty
    // vector.
    ASSERT_EQ(results.size(), 1u) << c.what;
    EXPECT_EQ(results[0], c.rewarded) << c.what;
  }
}

TEST_P(AdEventsTest, TheViewStandsTheGameStillAndSkippingForfeitsTheReward) {
  AdFacade* ads = MakeAds("rewarded=5");
  ASSERT_TRUE(StepUntil([&] { return ads->IsRewardedVideoReady(); }));
  std::vector<bool> results;
  ASSERT_TRUE(ads->ShowRewardedVideoAd([&](bool ok, const AdOutcome&) { results.push_back(ok); }));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the game stands while the ad is up";
  ASSERT_NE(OpenView(), nullptr);
  EXPECT_FALSE(OpenView()->closable()) << "no close before the countdown";
  // Thirty frames are half a second of game time. The view still being up after them shows that
  // this call was ignored and not merely delayed.
  OpenView()->Close();
  Step(30);
  ASSERT_NE(OpenView(), nullptr) << "close is refused during the countdown";
  OpenView()->Skip();
  Step(60);
  EXPECT_EQ(OpenView(), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // The expected list has one element, so a missing result fails here just as a true one or a
  // second call would.
  EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_P(AdEventsTest, BeforeTheFacadeIsInitialisedNothingIsReadyAndNoCallbackRuns) {
  // No network: the facade has no wrappers.
  AdFacade* ads = AdFacade::SingletonAndCreate(true, true);
  ASSERT_NE(ads, nullptr);
  int calls = 0;
  // The refusal shows only in the return value here. Once the facade has its network, as in the
  // next test, a refused show does run its callback, with false.
  EXPECT_FALSE(ads->ShowRewardedVideoAd([&](bool, const AdOutcome&) { ++calls; }));
  EXPECT_FALSE(ads->ShowInterstitialAd([&](bool, const AdOutcome&) { ++calls; }));
  EXPECT_FALSE(ads->IsRewardedVideoReady());
  EXPECT_FALSE(ads->RequestInterstitialAd());
  EXPECT_EQ(calls, 0);
}

// No frame is stepped between the shows and the check, so each callback has to run inside its Show
// call. The sign in front of the message records the result: "-" for false.
TEST_P(AdEventsTest, ShowingWhileNothingIsReadyFailsWithTheWrapperMessageFirst) {
  AdFacade* ads = MakeAds("fill=0");
  std::vector<std::string> heard;
  EXPECT_FALSE(ads->ShowInterstitialAd(
      [&](bool ok, const AdOutcome& o) { heard.push_back((ok ? "+" : "-") + o.message); }));
  EXPECT_FALSE(ads->ShowRewardedVideoAd(
      [&](bool ok, const AdOutcome& o) { heard.push_back((ok ? "+" : "-") + o.message); }));
  EXPECT_EQ(heard, (std::vector<std::string>{"-Loading InterstitialAd not completed.",
                                             "-Loading RewardedvideoAd not completed."}));
}

}  // namespace
