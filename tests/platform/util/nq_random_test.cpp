// The seeded generator: its exact sequence (with the 32-bit truncation), seeding rules, and the
// range rules of every draw, including seeds at the very top of the range.
#include "platform/util/nq_random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

using pqutil::NQRandom;

namespace {

// SetSeed(kTopSeed) leaves 459472315, whose next draw is 2147483646, the largest value the
// generator makes: as a float it rounds to 2^31, i.e. a NextDouble of 1.
constexpr uint32_t kTopSeed = 3307052493u;

TEST(NQRandomTest, SequenceFromSeedOneKeepsTheTruncatedProduct) {
  NQRandom::SetSeed(1u);
  // SetSeed draws once: 1 -> 16807.
  EXPECT_EQ(NQRandom::GetSeed(), 16807u);
  EXPECT_EQ(NQRandom::Generate(), 282475249u);
  EXPECT_EQ(NQRandom::NextInt(), 1622647863u) << "the untruncated generator gives 1622650073";
  EXPECT_EQ(NQRandom::GetSeed(), 1622647863u);
}

TEST(NQRandomTest, SeedingRulesAndReplay) {
  NQRandom::SetSeed(0u);
  const uint32_t from_zero = NQRandom::GetSeed();
  NQRandom::SetSeed(1u);
  EXPECT_EQ(NQRandom::GetSeed(), from_zero) << "0 seeds like 1";

  NQRandom::SetSeed(-1);
  const uint32_t from_minus_one = NQRandom::GetSeed();
  NQRandom::SetSeed(0xFFFFFFFFu);
  EXPECT_EQ(NQRandom::GetSeed(), from_minus_one) << "the int form passes its bits on";

  auto draws = [] {
    NQRandom::SetSeed(20240611u);
    std::vector<int> out;
    for (int i = 0; i < 50; ++i) out.push_back(NQRandom::Range(0, 1000, false));
    out.push_back(static_cast<int>(NQRandom::Value(100) * 1000));
    out.push_back(NQRandom::WeightedRandom(0, 9, 2));
    return out;
  };
  EXPECT_EQ(draws(), draws());
}

TEST(NQRandomTest, PinnedDrawsFromSeedOne) {
  NQRandom::SetSeed(1u);
  // 282475249 / 2^31 = 0.1315..., 1622647863 / 2^31 = 0.7556...
  EXPECT_EQ(NQRandom::Random(9), 1);
  EXPECT_EQ(NQRandom::Random(9), 7);
  NQRandom::SetSeed(1u);
  EXPECT_NEAR(NQRandom::NextDouble(), 282475249.0 / 2147483648.0, 1e-7);
}

TEST(NQRandomTest, TopSeedStillDrawsBelowOne) {
  NQRandom::SetSeed(kTopSeed);
  EXPECT_EQ(NQRandom::GetSeed(), 459472315u);
  EXPECT_LT(NQRandom::NextDouble(), 1.0f);
  struct Draw {
    const char* what;
    int (*draw)();
    int lo, hi;
  };
  const Draw draws[] = {
      {"Random(9)", [] { return NQRandom::Random(9); }, 0, 9},
      {"Range(0,10,false)", [] { return NQRandom::Range(0, 10, false); }, 0, 9},
      {"Range(0,10,true)", [] { return NQRandom::Range(0, 10, true); }, 0, 10},
      {"Range(-5,5,false)", [] { return NQRandom::Range(-5, 5, false); }, -5, 4},
      {"Range(INT_MIN,INT_MAX,true)", [] { return NQRandom::Range(INT_MIN, INT_MAX, true); },
       INT_MIN, INT_MAX},
      {"WeightedRandom(0,9,1)", [] { return NQRandom::WeightedRandom(0, 9, 1); }, 0, 9},
  };
  for (const Draw& d : draws) {
    NQRandom::SetSeed(kTopSeed);
    const int v = d.draw();
    EXPECT_GE(v, d.lo) << d.what;
    EXPECT_LE(v, d.hi) << d.what;
  }
  NQRandom::SetSeed(kTopSeed);
  EXPECT_EQ(NQRandom::Random(9), 9);
}

// Every value of [lo, hi] comes up within `count` draws and nothing else does.
void ExpectCovers(int (*draw)(), int lo, int hi, const char* what, int count = 4000) {
  std::set<int> seen;
  for (int i = 0; i < count; ++i) {
    const int v = draw();
    ASSERT_GE(v, lo) << what;
    ASSERT_LE(v, hi) << what;
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), static_cast<size_t>(hi - lo + 1)) << what;
}

TEST(NQRandomTest, RangeRulesOverManyDraws) {
  NQRandom::SetSeed(7u);
  ExpectCovers([] { return NQRandom::Random(3); }, 0, 3, "Random includes n");
  ExpectCovers([] { return NQRandom::Random(0); }, 0, 0, "Random(0)");
  // Below zero the floor runs the other way: 0 would need a draw of exactly 0.
  ExpectCovers([] { return NQRandom::Random(-3); }, -2, -1, "Random of a negative n");
  ExpectCovers([] { return NQRandom::Range(2, 5, false); }, 2, 4, "Range excludes max");
  ExpectCovers([] { return NQRandom::Range(2, 5, true); }, 2, 5, "Range with include");
  ExpectCovers([] { return NQRandom::Range(5, 5, false); }, 5, 5, "empty Range gives min");
  ExpectCovers([] { return NQRandom::Range(7, 3, false); }, 3, 6, "falling Range");
  ExpectCovers([] { return NQRandom::Range(7, 3, true); }, 4, 6, "falling Range with include");
  ExpectCovers([] { return NQRandom::WeightedRandom(1, 6, 1); }, 1, 6, "WeightedRandom");
  for (int i = 0; i < 200; ++i) {
    const float v = NQRandom::Value(2.5f);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 2.5f);
  }
}

TEST(NQRandomTest, WeightedRandomLeansByGammaAndStaysInRange) {
  NQRandom::SetSeed(99u);
  double low_sum = 0, high_sum = 0;
  for (int i = 0; i < 2000; ++i) low_sum += NQRandom::WeightedRandom(0, 99, 4);
  for (int i = 0; i < 2000; ++i) high_sum += NQRandom::WeightedRandom(0, 99, 0.25f);
  EXPECT_LT(low_sum / 2000, 30);
  EXPECT_GT(high_sum / 2000, 70);
  // x^0 is 1, which the formula would floor to max + 1.
  for (float gamma : {0.0f, -2.0f}) {
    for (int i = 0; i < 20; ++i) EXPECT_EQ(NQRandom::WeightedRandom(3, 8, gamma), 8) << gamma;
  }
  EXPECT_EQ(NQRandom::WeightedRandom(4, 2, 1), 4) << "an empty range gives min";
}

}  // namespace
