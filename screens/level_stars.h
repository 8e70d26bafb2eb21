// LevelStars: the stars a won level earns, and the best a player earned on each level.
//
// Three for a win without a hint and with a margin; a hint costs one star, a thin margin (fewer
// bonus balls beyond the goal than a fifth of the goal, at least one) costs one; a win earns at
// least one. The best stars of level N are the preference "level_stars_" + N, 0 until it is won;
// a later, poorer win never lowers them.
#pragma once

namespace Kavro {

struct LevelStars {
  static constexpr const char* kKey = "level_stars_";
  static constexpr int kMost = 3;
  static int For(bool hintUsed, int bonusBalls, int goal);
  // Keeps `stars` for `level` when they beat what is stored.
  static void Store(int level, int stars);
  static int Best(int level);
  // Fewer bonus balls than this is a thin margin for `goal`.
  static int MarginFor(int goal);
};

}  // namespace Kavro
