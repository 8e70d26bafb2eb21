// FrameTimes: the wall time of each frame of a run, in milliseconds, and the figures reported from
// them. The browser build and the native measuring program fill one each over the same play, so
// the two can be set side by side.
#pragma once

#include <cstddef>
#include <vector>

namespace kavro_web {

class FrameTimes {
 public:
  void Add(double ms) { ms_.push_back(ms); }
  size_t count() const { return ms_.size(); }
  // The nearest-rank percentile (0 < p <= 100) of the frames so far; 0 without any frame.
  double Percentile(double p) const;
  double Median() const { return Percentile(50); }

 private:
  std::vector<double> ms_;
};

}  // namespace kavro_web
