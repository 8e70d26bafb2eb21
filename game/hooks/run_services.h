// RunServices: the device services the sand-ball run uses (haptics, sounds, the rewarded-video
// state), which live in higher layers or the front end. Each is installed there; an empty one
// does nothing (and reads "no video ready"), which is what tests and headless runs get.
#pragma once

#include <functional>
#include <string>

#include "engine/core/math.h"

namespace Kavro {

struct RunServices {
  // A light impact on the phone's haptics.
  static inline std::function<void()> lightImpact;
  // Plays the sound clip resource `clip` ("AudioClip/stone_clip") once at `at`, `volume` times
  // its own volume; false when there is no such clip.
  static inline std::function<bool(const std::string& clip, engine::Vec3 at, float volume)>
      playClipAt;
  // Whether a rewarded video is ready to be shown.
  static inline std::function<bool()> rewardedVideoReady;

  static void LightImpact() {
    if (lightImpact) lightImpact();
  }
  static bool PlayClipAt(const std::string& clip, engine::Vec3 at, float volume) {
    return playClipAt ? playClipAt(clip, at, volume) : false;
  }
  static bool RewardedVideoReady() { return rewardedVideoReady ? rewardedVideoReady() : false; }
};

}  // namespace Kavro
