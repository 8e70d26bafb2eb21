/*
 * Works out percentiles on a sorted copy, leaving the recorded frames in playing order.
 */
#include "app/web/frame_times.h"

#include <algorithm>
#include <cmath>

namespace kavro_web {

double FrameTimes::Percentile(double p) const {
  if (ms_.empty()) return 0;
  std::vector<double> sorted = ms_;
  std::sort(sorted.begin(), sorted.end());
  // Four frames at p = 50 give rank 2, index 1; p = 0 gives rank 0, raised to 1.
  const double rank =
      std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size()));
  const size_t index = static_cast<size_t>(std::max(rank, 1.0)) - 1;
  return sorted[std::min(index, sorted.size() - 1)];
}

}  // namespace kavro_web
