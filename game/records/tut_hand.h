// TutHand: the finger marker shown while digging (an admin setting). When it is not `off`, the
// enumerator's name is also the marker animation state that is played.
#pragma once

#include <array>
#include <string_view>

namespace Kavro {

enum class TutHand : int {
  off = 0,
  hand = 1,
  pickaxe = 2,
  shovel = 3,
};
inline constexpr int kTutHandCount = 4;

// "off", "hand", "pickaxe" or "shovel"; "" for a number outside the enumeration.
constexpr std::string_view TutHandName(TutHand t) {
  constexpr std::array<std::string_view, kTutHandCount> kNames = {"off", "hand", "pickaxe",
                                                                  "shovel"};
  const int i = static_cast<int>(t);
  return i >= 0 && i < kTutHandCount ? kNames[static_cast<size_t>(i)] : std::string_view{};
}

}  // namespace Kavro
