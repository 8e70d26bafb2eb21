#include "platform/util/nq_random.h"

#include <cmath>

namespace pqutil {

namespace {

uint32_t g_seed = 1;

// floor(x) as an int, kept inside [lo, hi]; NaN gives lo.
int FloorInto(double x, int64_t lo, int64_t hi) {
  if (!(x >= static_cast<double>(lo))) return static_cast<int>(lo);
  if (x >= static_cast<double>(hi)) return static_cast<int>(hi);
  return static_cast<int>(std::floor(x));
}

}  // namespace

uint32_t NQRandom::Generate() {
  // Unsigned arithmetic wraps at 32 bits, which is the truncation the sequence depends on.
  g_seed = (g_seed * 16807u) % 2147483647u;
  return g_seed;
}

float NQRandom::NextDouble() {
  float f = static_cast<float>(Generate()) * 0x1p-31f;
  // The top 64 seeds round to 2^31 as floats, which would make the range end inclusive.
  if (f >= 1.0f) f = std::nextafter(1.0f, 0.0f);
  return f;
}

float NQRandom::Value(float n) {
  return NextDouble() * n;
}

int NQRandom::Random(int n) {
  int64_t span = static_cast<int64_t>(n) + 1;
  double x = static_cast<double>(NextDouble()) * static_cast<double>(span);
  if (span <= 0) return FloorInto(x, span, 0);
  return FloorInto(x, 0, n);
}

int NQRandom::Range(int min, int max, bool include) {
  int64_t span = static_cast<int64_t>(max) - min + (include ? 1 : 0);
  double x = static_cast<double>(NextDouble()) * static_cast<double>(span);
  if (span <= 0) return FloorInto(x + min, min + span, min);
  return FloorInto(x + min, min, min + span - 1);
}

int NQRandom::WeightedRandom(int min, int max, float gamma) {
  double weight = std::pow(static_cast<double>(Value(1)), static_cast<double>(gamma));
  int64_t span = static_cast<int64_t>(max) - min + 1;
  double x = weight * static_cast<double>(span) + min;
  if (span <= 0) return min;
  return FloorInto(x, min, max);
}

void NQRandom::SetSeed(uint32_t s) {
  g_seed = s == 0 ? 1 : s;
  Generate();
}

uint32_t NQRandom::GetSeed() {
  return g_seed;
}

}  // namespace pqutil
