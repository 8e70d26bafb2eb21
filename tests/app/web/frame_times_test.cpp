// The frame-time figures the web test reports: nearest-rank percentiles over unsorted frames.
#include <gtest/gtest.h>

#include <vector>

#include "app/web/frame_times.h"

namespace {

struct PercentileCase {
  std::vector<double> frames;
  double p;
  double expected;
};

TEST(FrameTimes, NearestRankPercentiles) {
  std::vector<double> hundred;
  for (int i = 100; i >= 1; --i) hundred.push_back(i);  // added largest first
  const PercentileCase cases[] = {
      {{}, 50, 0},                                // no frame yet
      {{7.5}, 50, 7.5},                           // one frame is every percentile
      {{7.5}, 99, 7.5},      {{3, 1, 2}, 50, 2},  // the middle of three, whatever the order
      {{1, 2, 3, 4}, 50, 2},  // an even count takes the lower middle (rank ceil(2))
      {hundred, 50, 50},     {hundred, 99, 99},  // one frame in a hundred is slower than p99
      {hundred, 100, 100},   {hundred, 0, 1},    // below every rank: the fastest frame
  };
  for (const auto& c : cases) {
    kavro_web::FrameTimes t;
    for (double ms : c.frames) t.Add(ms);
    EXPECT_DOUBLE_EQ(t.Percentile(c.p), c.expected) << c.frames.size() << " frames, p" << c.p;
  }
}

TEST(FrameTimes, OneSlowFrameMovesP99NotTheMedian) {
  kavro_web::FrameTimes t;
  for (int i = 0; i < 199; ++i) t.Add(2.0);
  t.Add(40.0);
  EXPECT_DOUBLE_EQ(t.Median(), 2.0);
  EXPECT_DOUBLE_EQ(t.Percentile(99), 2.0);  // 1 slow frame in 200 is beyond the 99th
  t.Add(41.0);
  t.Add(42.0);
  EXPECT_DOUBLE_EQ(t.Percentile(99), 40.0);
  EXPECT_EQ(t.count(), 202u);
}

}  // namespace
