// Headless pictures of level 1 taken by the game binary itself, before and after its reference
// dig. They are judged by what a player would see, not byte for byte: the soil fills its square
// and is textured sand, the dig leaves a tunnel down the middle, the truck stands centred below
// the soil at the right size, and nothing is blank or black.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/backend/sdl/png_files.h"
#include "tests/app/desktop/desktop_test_support.h"

namespace {

struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  size_t count = 0;
  void Add(int x, int y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
    ++count;
  }
  double cx() const { return (x0 + x1) / 2.0; }
  int w() const { return x1 - x0 + 1; }
};

// Sand is a saturated earth colour; the pale bottom of the sky gradient is not, and the truck's
// paint has almost no blue, and the red of the balls and the orange
// of the buttons have less green.
bool IsSand(uint8_t r, uint8_t g, uint8_t b) {
  return r >= g && g > 0.62 * r && g > b && r > 60 && (r - b) > 0.35 * r && b > 0.17 * r;
}

// The top bar of the interface (its gold coin, its orange button) takes this share of a 9:16
// frame; the soil is measured below it.
constexpr double kHudShare = 0.19;

// The dark gold of the truck bed's back wall, between its posts: far less blue than any soil.
bool IsTruckBed(uint8_t r, uint8_t g, uint8_t b) {
  return r >= 95 && r <= 150 && g >= 0.7 * r && g <= 0.85 * r && b < 0.3 * r;
}

struct Shot {
  bool ok = false;
  int w = 0, h = 0;
  Box sand, bed;
  double sandShare = 0;   // of the whole frame
  double tunnelSand = 0;  // share of sand in the middle column of the soil's box
  desktop_test::FrameMeasure measure;
};

Shot Analyse(const std::filesystem::path& png) {
  Shot s;
  SDL_Surface* raw = engine::LoadPngSurface(png);
  if (!raw) return s;
  SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!img) return s;
  s.ok = true;
  s.w = img->w;
  s.h = img->h;
  auto at = [img](int x, int y) {
    return static_cast<const uint8_t*>(img->pixels) + y * img->pitch + x * 4;
  };
  // The bed is the longest run of its back wall's colour below the interface's top bar.
  for (int y = static_cast<int>(s.h * kHudShare); y < s.h; ++y)
    for (int x = 0, run = 0; x < s.w; ++x) {
      const uint8_t* p = at(x, y);
      run = IsTruckBed(p[0], p[1], p[2]) ? run + 1 : 0;
      if (run > s.bed.w() || (run > 0 && run == s.bed.w())) {
        s.bed = Box{};
        s.bed.Add(x - run + 1, y);
        s.bed.Add(x, y);
        s.bed.count = static_cast<size_t>(run);
      }
    }
  // The soil is what looks like sand between the top bar and the truck (whose gold paint would
  // pass for sand).
  const int truck_top = s.bed.count > 0 ? s.bed.y0 - s.bed.w() / 4 : s.h;
  for (int y = static_cast<int>(s.h * kHudShare); y < truck_top; ++y)
    for (int x = 0; x < s.w; ++x) {
      const uint8_t* p = at(x, y);
      if (IsSand(p[0], p[1], p[2])) s.sand.Add(x, y);
    }
  s.sandShare = static_cast<double>(s.sand.count) / (static_cast<double>(s.w) * s.h);
  // The tunnel runs down x = 24 of the soil's 4..44: the middle tenth of its box.
  if (s.sand.count > 0) {
    const int cx = static_cast<int>(s.sand.cx()), half = s.sand.w() / 20;
    size_t in = 0, all = 0;
    for (int y = s.sand.y0 + s.sand.w() / 10; y <= s.sand.y1; ++y)
      for (int x = cx - half; x <= cx + half; ++x, ++all) {
        const uint8_t* p = at(x, y);
        if (IsSand(p[0], p[1], p[2])) ++in;
      }
    s.tunnelSand = all ? static_cast<double>(in) / static_cast<double>(all) : 0;
  }
  auto pixel = [&at](int x, int y) {
    const uint8_t* p = at(x, y);
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
  };
  s.measure = desktop_test::Measure(pixel, s.w, s.h, 0, 0, s.w, s.h);
  SDL_FreeSurface(img);
  return s;
}

// Runs level 1 headless with its reference dig for `frames` frames (0: until it ends) and writes
// the last frame to `png`; returns the run's summary.
nlohmann::json RunLevelOne(int frames, const std::filesystem::path& png,
                           const std::filesystem::path& userdir) {
  std::string cmd = std::string(KAVRO_GAME_BINARY) + " --headless --level 1 --autoplay" +
                    " --userdir " + userdir.string() + " --screenshot " + png.string();
  if (frames > 0) cmd += " --frames " + std::to_string(frames);
  cmd += " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {};
  std::string out;
  char buf[4096];
  while (fgets(buf, sizeof buf, p)) out = buf;
  pclose(p);
  return nlohmann::json::parse(out, nullptr, false);
}

class LevelScreenshot : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                     ("kavro-level-shot-" + std::to_string(::getpid())));
    std::filesystem::remove_all(*dir_);
    std::filesystem::create_directories(*dir_);
    before_summary_ = new nlohmann::json(RunLevelOne(3, *dir_ / "before.png", *dir_ / "u1"));
    after_summary_ = new nlohmann::json(RunLevelOne(0, *dir_ / "after.png", *dir_ / "u2"));
    before_ = new Shot(Analyse(*dir_ / "before.png"));
    after_ = new Shot(Analyse(*dir_ / "after.png"));
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(*dir_);
    delete dir_;
    delete before_summary_;
    delete after_summary_;
    delete before_;
    delete after_;
  }
  static inline std::filesystem::path* dir_ = nullptr;
  static inline nlohmann::json *before_summary_ = nullptr, *after_summary_ = nullptr;
  static inline Shot *before_ = nullptr, *after_ = nullptr;
};

TEST_F(LevelScreenshot, BothFramesAreWrittenAtThePortraitSize) {
  ASSERT_TRUE(before_->ok) << before_summary_->dump();
  ASSERT_TRUE(after_->ok) << after_summary_->dump();
  EXPECT_EQ((*after_summary_)["result"], "won") << after_summary_->dump();
  for (const Shot* s : {before_, after_}) {
    EXPECT_EQ(s->w, 540);
    EXPECT_EQ(s->h, 960);
    // Not blank and not black: a textured, lit scene has many colours and few black pixels.
    EXPECT_GT(s->measure.colours, 25u);
    EXPECT_LT(s->measure.darkShare, 0.02);
  }
}

TEST_F(LevelScreenshot, TheSoilFillsItsSquareAcrossTheWidth) {
  ASSERT_TRUE(before_->ok);
  const Shot& s = *before_;
  // 40 world units of soil in a 48-unit-wide view: about five sixths of the width, centred.
  EXPECT_NEAR(static_cast<double>(s.sand.w()) / s.w, 40.0 / 48.0, 0.04);
  EXPECT_NEAR(s.sand.cx(), s.w / 2.0, s.w * 0.02);
  // A square soil map looks square.
  EXPECT_NEAR(static_cast<double>(s.sand.y1 - s.sand.y0 + 1) / s.sand.w(), 1.0, 0.06);
  EXPECT_GT(s.sandShare, 0.33);
  // Before the dig the middle column is soil, but for the pocket near the top that holds the
  // sand balls (about a seventh of the column).
  EXPECT_GT(s.tunnelSand, 0.8);
}

TEST_F(LevelScreenshot, TheReferenceDigLeavesATunnelDownTheMiddle) {
  ASSERT_TRUE(before_->ok && after_->ok);
  EXPECT_LT(after_->tunnelSand, 0.15);
  // The rest of the soil stays: the tunnel is a tenth of the map, not all of it.
  EXPECT_GT(after_->sandShare, 0.8 * before_->sandShare);
  EXPECT_LT(after_->sandShare, 0.97 * before_->sandShare);
}

TEST_F(LevelScreenshot, TheTruckStandsCentredBelowTheSoilAtItsSize) {
  ASSERT_TRUE(after_->ok);
  const Shot& s = *after_;
  ASSERT_GT(s.bed.count, 20u) << "no truck bed in the frame";
  EXPECT_NEAR(s.bed.cx(), s.w / 2.0, s.w * 0.03);
  EXPECT_GT(s.bed.y0, s.sand.y1) << "the truck is drawn over the soil";
  EXPECT_LT(s.bed.y1, s.h);
  // The bed is 11 world units against the soil's 40.
  EXPECT_NEAR(static_cast<double>(s.bed.w()) / s.sand.w(), 11.0 / 40.0, 0.04);
}

}  // namespace
