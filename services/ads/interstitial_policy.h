// InterstitialPolicy: when an interstitial may be shown at all, whatever asks for it. An
// interstitial never interrupts a dig (a finger on the soil), never follows another ad (of
// either kind) by less than kGapSeconds, never comes before the first level has been on screen
// and played (the first tap of the process) and never within kLaunchQuietSeconds of the launch.
// Rewarded videos are the player's own choice and are not held back here. Times are the clock
// service's monotonic seconds.
#pragma once

#include <string>

namespace Kavro {

class InterstitialPolicy {
 public:
  static constexpr double kGapSeconds = 30;
  static constexpr double kLaunchQuietSeconds = 30;

  struct Moment {
    double now = 0;            // monotonic seconds
    bool levelPlayed = false;  // the first level has been on screen and tapped
    bool digging = false;      // a finger is on the soil
    bool adOnScreen = false;
  };

  explicit InterstitialPolicy(double launchedAt) : launchedAt_(launchedAt) {}
  // Why an interstitial may not be shown now, or "" when it may.
  std::string Refusal(const Moment& m) const;
  // An ad of either kind has just ended.
  void AdEnded(double now) { lastAdEnded_ = now; }

 private:
  double launchedAt_;
  double lastAdEnded_ = -1e300;
};

}  // namespace Kavro
