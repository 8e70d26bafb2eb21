// The engine's random source: a seedable generator of our own (xoshiro128**), so that a replay
// gives the same numbers on every platform and standard library.
//
// Range rules: Range(int min, int max) returns min..max-1 (max exclusive; min when max <= min);
// Range(float min, float max) returns min..max with both ends possible; value() is in [0, 1].
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint32_t seed = 1) { InitState(seed); }
  void InitState(uint32_t seed);

  uint32_t NextU32();
  float value();  // [0, 1], inclusive at both ends
  int Range(int min, int max);
  float Range(float min, float max);

 private:
  uint32_t s_[4];
};

}  // namespace engine
