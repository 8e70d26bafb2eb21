// AdNetworkConfig: how the local ad network behaves, from assets/ads/ad_network.json and the
// command line's override (`--ads fill=F,latency=MS,fail=P[,showfail=P]`).
//
//   fill       share of loads that find an ad (0..1)
//   latency    milliseconds a load takes, on the network's own thread
//   fail       share of loads that fail outright (a network error), decided before the fill
//   showfail   share of shows that break off midway (the video stops before its end)
//   retry      seconds before a rewarded video that did not load is asked for again
//   interstitialSeconds, rewardedSeconds   how long each kind runs before its close button
//   seed       the network's random source; the same seed gives the same fills and failures
//   appKey     the key the network is initialised with (8 lower-case hexadecimal digits; a
//              setting of the build, kept in the file rather than in the code)
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/result.h"

namespace Kavro {

struct AdNetworkConfig {
  static constexpr const char* kAssetPath = "ads/ad_network.json";

  double fill = 0.9;
  int latencyMs = 600;
  double fail = 0.05;
  double showFail = 0.0;
  float retrySeconds = 10.0f;
  float interstitialSeconds = 5.0f;
  float rewardedSeconds = 15.0f;
  uint32_t seed = 1;
  std::string appKey = "00000000";

  // Reads the file; every field is optional, a field out of range or of the wrong kind is an
  // error naming the file and the field.
  static engine::Result<AdNetworkConfig> Load(const std::filesystem::path& file);
  // Applies "key=value,key=value" (keys: fill, latency, fail, showfail, retry, interstitial,
  // rewarded, seed); an unknown key or a value out of range is an error and changes nothing.
  engine::Status ApplyOverride(const std::string& text);
};

}  // namespace Kavro
