/*
 * Connects each kind of ad to the bridge's listeners and reduces the bridge's text records to one
 * callback form. Load and Show store a listener in the bridge, and later events reach the caller
 * through it.
 */
#include "services/ads/ad_placements.h"

#include <cstdlib>
#include <memory>

#include "services/ads/ad_sdk_bridge.h"
#include "services/ads/local_ad_network.h"

namespace Kavro {
namespace {

AdLoadListener LoadListener(AdCallback callback) {
  return [callback](bool success, const std::string& message) {
    if (callback) callback(success, AdOutcome{success ? "" : message, {}});
  };
}

std::string Field(const AdRecord& record, const char* key) {
  auto it = record.find(key);
  return it == record.end() ? std::string() : it->second;
}

}  // namespace

bool InterstitialPlacement::Load(AdCallback callback) {
  bridge_.SetInterstitialLoadListener(LoadListener(std::move(callback)));
  if (LocalAdNetwork* network = bridge_.network()) network->LoadInterstitial();
  return true;
}

bool InterstitialPlacement::IsReady() {
  LocalAdNetwork* network = bridge_.network();
  return network && network->IsInterstitialReady();
}

bool InterstitialPlacement::Show(AdCallback callback) {
  if (!InterstitialAd::Show(callback)) return false;
  // The listener is in place before the network is told to show, so an event raised during that
  // call finds it. Records of a type other than "0" are ignored.
  bridge_.SetInterstitialShowListener([callback](bool, const AdRecord& record) {
    if (Field(record, "type") != "0") return;
    if (callback) callback(true, AdOutcome{Field(record, "message"), {}});
  });
  // The pointer is not null here: the base Show returned true, so IsReady has just found a
  // network.
  bridge_.network()->ShowInterstitial(kPlacementName);
  return true;
}

bool RewardedVideoPlacement::Load(AdCallback callback) {
  // Nothing is asked of the network here; the listener just waits for its next availability
  // report.
  bridge_.SetRewardedLoadListener(LoadListener(std::move(callback)));
  return true;
}

bool RewardedVideoPlacement::IsReady() {
  LocalAdNetwork* network = bridge_.network();
  return network && network->IsRewardedVideoAvailable();
}

bool RewardedVideoPlacement::Show(AdCallback callback) {
  if (!RewardedVideoAd::Show(callback)) return false;
  // One result per shown video: a second reward record, or a "0.0" after the reward, is a repeat.
  auto answered = std::make_shared<bool>(false);
  // The flag is shared so that copies of the listener see one answer. It is set before the
  // callback runs, so a record arriving during the callback is dropped too.
  bridge_.SetRewardedShowListener([callback, answered](bool, const AdRecord& record) {
    if (Field(record, "type") != "2" || *answered) return;
    *answered = true;
    const std::string type = Field(record, "reward_type");
    // A missing count is an empty text, which strtod reads as 0 and so means no reward; "1.0"
    // gives true with a count of 1.
    const double count = std::strtod(Field(record, "reward_count").c_str(), nullptr);
    if (callback) callback(count > 0, AdOutcome{"", {{type, count}}});
  });
  bridge_.network()->ShowRewardedVideo(kPlacementName);
  return true;
}

}  // namespace Kavro
