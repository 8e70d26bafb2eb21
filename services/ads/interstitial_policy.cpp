/*
 * Tests the rules in a fixed order and returns the first refusal as text, so when several apply
 * only the earliest reason is given.
 */
#include "services/ads/interstitial_policy.h"

namespace Kavro {

std::string InterstitialPolicy::Refusal(const Moment& m) const {
  if (m.adOnScreen) return "another ad is on screen";
  if (m.now - launchedAt_ < kLaunchQuietSeconds) return "the game has only just started";
  if (!m.levelPlayed) return "no level has been played yet";
  if (m.digging) return "the player is digging";
  if (m.now - lastAdEnded_ < kGapSeconds) return "an ad has only just ended";
  return "";
}

}  // namespace Kavro
