#include "engine/core/random.h"

namespace engine {
namespace {

uint32_t Rotl(uint32_t x, int k) {
  return (x << k) | (x >> (32 - k));
}

uint32_t SplitMix32(uint32_t& z) {
  z += 0x9e3779b9u;
  uint32_t r = z;
  r = (r ^ (r >> 16)) * 0x85ebca6bu;
  r = (r ^ (r >> 13)) * 0xc2b2ae35u;
  return r ^ (r >> 16);
}

}  // namespace

void Random::InitState(uint32_t seed) {
  uint32_t z = seed;
  for (auto& s : s_) s = SplitMix32(z);
  // An all-zero state would stay zero forever, since the step only shifts, rotates and XORs.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::NextU32() {
  uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

float Random::value() {
  // 24 random bits over 2^24 - 1, so both 0 and 1 are reachable.
  return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

int Random::Range(int min, int max) {
  // Returns without a draw, so an empty range does not advance the sequence.
  if (max <= min) return min;
  // Widened first because max - min can overflow an int. For Range(1, 7) the span is 6, and a draw
  // of 2^31 gives 3, hence 4.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Multiply-shift keeps the draw free of the standard library and close to uniform.
  uint64_t r = (static_cast<uint64_t>(NextU32()) * span) >> 32;
  return static_cast<int>(min + static_cast<int64_t>(r));
}

float Random::Range(float min, float max) {
  return min + (max - min) * value();
}

}  // namespace engine
