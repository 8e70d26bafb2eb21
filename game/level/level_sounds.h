// The clips the level and its HUD play, by their names under assets/sounds, and the calls that
// play them through the running level's sound service (nothing when no level is running).
#pragma once

#include <string>

#include "engine/core/math.h"

namespace Kavro::level_sounds {

inline constexpr const char* kResourcePrefix = "AudioClip/";
inline constexpr const char* kDig = "dig";                // looped while a finger cuts soil
inline constexpr const char* kBallClick = "ball_click_";  // + 0..3, two balls knocking
inline constexpr int kBallClickVariants = 4;
inline constexpr const char* kTruck = "truck_";  // + 0 or 1, alternating
inline constexpr const char* kGate = "gate";
inline constexpr const char* kPortal = "portal";
inline constexpr const char* kBomb = "bomb";
inline constexpr const char* kBag = "bag";
inline constexpr const char* kCoin = "coin";
inline constexpr const char* kWin = "win";
inline constexpr const char* kLose = "lose";

// The clip `name` once at `at`; false when it was not played.
bool Play(const std::string& name, engine::Vec3 at, float volume = 1.0f);
// A contact sound, limited per frame with the other contacts.
bool PlayContact(const std::string& name, engine::Vec3 at, float volume);

}  // namespace Kavro::level_sounds
