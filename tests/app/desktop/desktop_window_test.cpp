// The real window under a virtual X server: a mouse drag through SDL's own event queue opens
// the soil under it, as the screenshots of the window show.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "app/desktop/desktop_window.h"
#include "engine/backend/sdl/png_files.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "game/session/session_state.h"
#include "modes/sand_ball/dig_coach.h"
#include "screens/play_hud.h"
#include "tests/app/desktop/desktop_test_support.h"

namespace {

std::string SelfPath() {
  return std::filesystem::read_symlink("/proc/self/exe").string();
}

// Window coordinates of a world point on the soil plane.
SDL_Point WindowPoint(kavro_app::DesktopWindow& w, float x, float y) {
  const engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint({x, y, 0});
  return {w.view().x + static_cast<int>(s.x), w.view().y + w.view().h - static_cast<int>(s.y)};
}

void PushMouse(Uint32 type, SDL_Point p) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = p.x;
    e.motion.y = p.y;
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = p.x;
    e.button.y = p.y;
  }
  SDL_PushEvent(&e);
}

desktop_test::FrameMeasure MeasureShot(const std::filesystem::path& png, SDL_Rect band) {
  SDL_Surface* raw = engine::LoadPngSurface(png);
  EXPECT_NE(raw, nullptr) << png;
  if (!raw) return {};
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  auto pixel = [s](int x, int y) {
    const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
  };
  auto m =
      desktop_test::Measure(pixel, s->w, s->h, band.x, band.y, band.x + band.w, band.y + band.h);
  SDL_FreeSurface(s);
  return m;
}

// The first and last row of soil colour in column x of a picture.
std::pair<int, int> SoilRows(const std::filesystem::path& png, int x) {
  SDL_Surface* raw = engine::LoadPngSurface(png);
  if (!raw) return {0, 0};
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  int first = -1, last = -1;
  for (int y = 0; y < s->h; ++y) {
    const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    const uint32_t c =
        (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
    if (desktop_test::IsSoilColoured(c)) {
      if (first < 0) first = y;
      last = y;
    }
  }
  SDL_FreeSurface(s);
  return {first, last};
}

TEST(DesktopWindow, MouseDragOpensTheSoilInTheWindow) {
  if (!std::getenv("DISPLAY")) {
    // Run this very test again inside a virtual X server.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    const std::string cmd = "xvfb-run -a '" + SelfPath() +
                            "' --gtest_filter=DesktopWindow.MouseDragOpensTheSoilInTheWindow";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return;
  }
  const auto dir = desktop_test::FreshDir("window");
  kavro_app::GameOptions options;
  options.userdir = dir;
  Kavro::SessionState::Current().playStarted = false;
  {
    kavro_app::DesktopWindow window(options);
    ASSERT_TRUE(window.ok());
    // A player who has dug before: the first-run prompt would lie over the soil measured here.
    engine::PlayerPrefs::SetInt(Kavro::DigCoach::kSeenKey, 1);
    window.session().engine().LoadSceneNow(1);
    for (int i = 0; i < 10; ++i) window.Frame(1.0f / 60);

    // A tap on the field starts play and builds the soil.
    const SDL_Point tap = WindowPoint(window, 4, 2);
    PushMouse(SDL_MOUSEBUTTONDOWN, tap);
    window.Frame(1.0f / 60);
    PushMouse(SDL_MOUSEBUTTONUP, tap);
    for (int i = 0; i < 30; ++i) window.Frame(1.0f / 60);
    ASSERT_TRUE(Kavro::SessionState::Current().playStarted);
    // The camera is held still, so the soil stays where the drag's window points were taken.
    for (auto& c : engine::Camera::main()->gameObject().components())
      if (c.get() != engine::Camera::main()) c->SetEnabled(false);
    ASSERT_TRUE(window.SaveScreenshot(dir / "before.png"));

    // Drag down the middle of the soil as drawn: from a fifth below its top edge to a fifth
    // above its bottom edge, found in the picture itself.
    const auto column = SoilRows(dir / "before.png", window.view().w / 2);
    ASSERT_GT(column.second - column.first, 100) << "no soil drawn in the middle column";
    const int span = column.second - column.first;
    const SDL_Point from{window.view().w / 2, column.first + span / 5};
    const SDL_Point to{window.view().w / 2, column.second - span / 5};
    const SDL_Rect band{from.x - 6, from.y + 10, 12, (to.y - from.y) - 20};
    PushMouse(SDL_MOUSEBUTTONDOWN, from);
    window.Frame(1.0f / 60);
    for (int i = 1; i <= 30; ++i) {
      PushMouse(SDL_MOUSEMOTION, {from.x, from.y + (to.y - from.y) * i / 30});
      window.Frame(1.0f / 60);
    }
    PushMouse(SDL_MOUSEBUTTONUP, to);
    window.Frame(1.0f / 60);
    ASSERT_TRUE(window.SaveScreenshot(dir / "after.png"));

    const auto before = MeasureShot(dir / "before.png", band);
    const auto after = MeasureShot(dir / "after.png", band);
    EXPECT_GT(before.soilShare, 0.8) << "the soil is not drawn where the drag starts";
    EXPECT_LT(after.soilShare, 0.3) << "the drag did not open the soil under it";
    EXPECT_GT(after.colours, 20u) << "the frame is nearly blank";
    EXPECT_LT(after.darkShare, 0.5) << "the frame is mostly black";
  }
  // The pictures of a failed run stay for a look.
  if (::testing::Test::HasFailure())
    std::cerr << "screenshots kept in " << dir << "\n";
  else
    std::filesystem::remove_all(dir);
}

}  // namespace
