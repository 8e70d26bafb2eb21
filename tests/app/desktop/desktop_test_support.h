// Shared by the front-end tests: a fresh data folder per test, and measures of a frame that tell
// a drawn level from a blank, black or mis-scaled one without comparing bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace desktop_test {

inline std::filesystem::path FreshDir(const std::string& what) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  auto dir = std::filesystem::temp_directory_path() /
             ("kavro-desktop-" + what + "-" + info->name() + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  return dir;
}

// The sand of every generated texture is a warm earth colour: red above blue, not grey.
inline bool IsSoilColoured(uint32_t rgba) {
  const int r = static_cast<int>(rgba >> 24), g = static_cast<int>((rgba >> 16) & 255),
            b = static_cast<int>((rgba >> 8) & 255);
  return r > b + 25 && r >= g && r > 60;
}

struct FrameMeasure {
  double soilShare = 0;  // of the measured region
  size_t colours = 0;    // distinct colours (quantised) in the whole frame
  double darkShare = 0;  // nearly black pixels, whole frame
};

// pixel(x, y) gives RGBA with y from the top; region in the same pixels.
inline FrameMeasure Measure(const std::function<uint32_t(int, int)>& pixel, int w, int h, int rx0,
                            int ry0, int rx1, int ry1) {
  FrameMeasure m;
  std::set<uint32_t> colours;
  size_t dark = 0, soil = 0, region = 0;
  for (int y = 0; y < h; y += 2)
    for (int x = 0; x < w; x += 2) {
      const uint32_t p = pixel(x, y);
      colours.insert(p & 0xF0F0F000u);
      if ((p >> 24) < 16 && ((p >> 16) & 255) < 16 && ((p >> 8) & 255) < 16) ++dark;
      if (x >= rx0 && x < rx1 && y >= ry0 && y < ry1) {
        ++region;
        if (IsSoilColoured(p)) ++soil;
      }
    }
  const double all = static_cast<double>((w / 2) * (h / 2));
  m.colours = colours.size();
  m.darkShare = static_cast<double>(dark) / all;
  m.soilShare = region ? static_cast<double>(soil) / static_cast<double>(region) : 0;
  return m;
}

}  // namespace desktop_test
