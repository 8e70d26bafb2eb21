// When an interstitial may interrupt the player at all.
#include <gtest/gtest.h>

#include "services/ads/interstitial_policy.h"

namespace {

using Kavro::InterstitialPolicy;

// Launch is at 100 and the last ad ended at 300. A moment 10 after either is refused, while 340,
// which is 40 after the ad, is allowed. The moments at 400 are clear of both, so only the dig or
// the open ad can refuse them.
TEST(InterstitialPolicyTest, NeverAtLaunchBeforePlayDuringADigOrRightAfterAnotherAd) {
  InterstitialPolicy policy(/*launchedAt=*/100);
  policy.AdEnded(300);
  struct Case {
    const char* what;
    InterstitialPolicy::Moment at;
    bool allowed;
  };
  const Case cases[] = {
      {"at launch", {110, true, false, false}, false},
      {"before the first level was played", {200, false, false, false}, false},
      {"during a dig", {400, true, true, false}, false},
      {"while another ad is up", {400, true, false, true}, false},
      {"right after another ad", {310, true, false, false}, false},
      {"a level end well after the last ad", {340, true, false, false}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(policy.Refusal(c.at).empty(), c.allowed) << c.what << ": " << policy.Refusal(c.at);
}

}  // namespace
