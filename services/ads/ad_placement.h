// The placement wrappers' bases: one kind of ad behind Load, IsReady and Show. Show here only
// refuses an ad that is not ready (the callback hears false and the reason, then Show returns
// false); a wrapper's own Show goes on from there when this one returns true.
#pragma once

#include "services/ads/ad_types.h"

namespace Kavro {

class NativeAd {
 public:
  virtual ~NativeAd() = default;
  virtual bool Load(AdCallback callback) = 0;
  virtual bool IsReady() = 0;
  virtual bool Show(AdCallback callback) = 0;
};

class InterstitialAd : public NativeAd {
 public:
  static constexpr const char* kNotReady = "Loading InterstitialAd not completed.";
  bool Show(AdCallback callback) override {
    if (IsReady()) return true;
    if (callback) callback(false, AdOutcome{kNotReady, {}});
    return false;
  }
};

class RewardedVideoAd : public NativeAd {
 public:
  static constexpr const char* kNotReady = "Loading RewardedvideoAd not completed.";
  bool Show(AdCallback callback) override {
    if (IsReady()) return true;
    if (callback) callback(false, AdOutcome{kNotReady, {}});
    return false;
  }
};

}  // namespace Kavro
