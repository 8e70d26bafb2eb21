// The ad layer's shared vocabulary: ad kinds and actions (the numbers analytics and the SDK
// bridge use), the records the bridge hands to a show listener, and the callbacks of the
// placement wrappers.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace Kavro {

enum class TypeAd : int32_t {
  Normal = 0,
  Interstitial = 1,
  Reserve1 = 2,
  Reserve2 = 3,
  Reserve3 = 4,
  Rewardedvideo = 5,
  Banner = 6
};

enum class ActionAd : int32_t {
  Normal = 0,
  OK = 1,
  CLICK = 2,
  PLAY_START = 3,
  PLAY_OK = 4,
  PLAY_FAIL = 5,
  HIDE_BUTTON = 6,
  CLOSE = 7,
  REQUEST = 8,
  LOADED = 9,
  SHOW_FAIL = 10,
  SHOW_BUTTON = 11,
  ADS_REQ = 101,
  ADS_SHOW = 102,
  ADS_REQ_OK = 103,
  ADS_REQ_FAIL = 104,
  ADS_LOADED = 105,
  ADS_LOADING = 106,
  ADS_NONEED = 107
};

// A show result as the bridge delivers it: "type" "0" closed, "1" opened, "2" reward result
// (with "reward_type" "reward" and "reward_count" "1.0" or "0.0"); "message" is empty.
using AdRecord = std::map<std::string, std::string>;

// What a placement wrapper hands its caller: a message (loads, interstitials, a show that could
// not start) or the reward earned, by reward type.
struct AdOutcome {
  std::string message;
  std::map<std::string, double> rewards;
};
using AdCallback = std::function<void(bool success, const AdOutcome& outcome)>;

using AdLoadListener = std::function<void(bool success, const std::string& message)>;
using AdShowListener = std::function<void(bool success, const AdRecord& record)>;

}  // namespace Kavro
