// NQRandom: the small seeded generator of the utility library, one process-wide sequence that a
// caller can restart with SetSeed to get the same draws again.
//
// It is a Lehmer generator (multiplier 16807, modulus 2^31 - 1) with one twist that must be kept
// for old sequences to stay the same: the product seed * 16807 is truncated to 32 bits before the
// modulus is taken. From seed 1 the first draws are 16807, 282475249, 1622647863 (an untruncated
// generator would give 1622650073 third). The truncation also means two seeds, 868985321 and
// 1737970642, are followed by 0, and the sequence then stays at 0.
//
// Main thread only: the seed is a plain static.
#pragma once

#include <cstdint>

namespace pqutil {

class NQRandom {
 public:
  // seed = (seed * 16807 mod 2^32) mod 2147483647; returns the new seed.
  static uint32_t Generate();
  static uint32_t NextInt() { return Generate(); }
  // Generate() * 2^-31, in [0, 1). Seeds so close to 2^31 that the float would round up to 1
  // give the largest float below 1 instead.
  static float NextDouble();
  // NextDouble() * n.
  static float Value(float n);
  // 0 to n, both ends included. A negative n draws from n + 1 to -1 (the floor runs the other
  // way, and 0 would need a draw of exactly 0, which the generator never makes).
  static int Random(int n);
  // min to max - 1, or min to max with `include`; min when the range is empty. With max < min the
  // draw goes below min instead: max to min - 1 (max + 1 to min - 1 with `include`).
  static int Range(int min, int max, bool include);
  // floor(Value(1)^gamma * (max - min + 1) + min): gamma > 1 favours low values, gamma < 1 high
  // ones. The result is kept in [min, max] even where rounding or a gamma <= 0 would leave it.
  static int WeightedRandom(int min, int max, float gamma);

  // Restarts the sequence: seed = s (1 for 0), then one draw is made and dropped.
  static void SetSeed(uint32_t s);
  static void SetSeed(int s) { SetSeed(static_cast<uint32_t>(s)); }
  static uint32_t GetSeed();
};

}  // namespace pqutil
