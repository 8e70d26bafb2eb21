// BallColor: the colour of a ball of a basket level, and the colour its basket accepts. The values
// are stored in scene files and recorded solutions, so they never change.
#pragma once

#include <array>
#include <string_view>

namespace Kavro {

enum class BallColor : int {
  Green = 0,
  Yellow = 1,
  Blue = 2,
  Gold = 3,
  Tennis = 4,
  Soccer = 5,
  Basketball = 6,
  Golf = 7,
};
inline constexpr int kBallColorCount = 8;

// The enumerator's name ("Green"), or "" for a number outside the enumeration.
constexpr std::string_view BallColorName(BallColor c) {
  constexpr std::array<std::string_view, kBallColorCount> kNames = {
      "Green", "Yellow", "Blue", "Gold", "Tennis", "Soccer", "Basketball", "Golf"};
  const int i = static_cast<int>(c);
  return i >= 0 && i < kBallColorCount ? kNames[static_cast<size_t>(i)] : std::string_view{};
}

}  // namespace Kavro
