// level_render: draws an overview of one level as a PNG for reviewing its design: the whole soil
// map with its clearings cut, every ball crowd, piece and the truck, the camera pulled back until
// all of it fits the portrait frame. Nothing is dug and the camera does not follow the balls.
//
//   level_render --level 20 --out /tmp/Level20.png [--width 1080 --height 1920]
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "app/desktop/offscreen_renderer.h"
#include "app/game_options.h"
#include "app/game_session.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/game_manager.h"

namespace {

struct Bounds {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  void Add(float x, float y, float pad) {
    x0 = std::min(x0, x - pad);
    y0 = std::min(y0, y - pad);
    x1 = std::max(x1, x + pad);
    y1 = std::max(y1, y + pad);
  }
  bool empty() const { return x1 < x0; }
};

// Every drawn or colliding object under `o` widens the bounds by its place and half its size.
void AddPieces(const engine::GameObject& o, Bounds& b) {
  if (!o.activeInHierarchy()) return;
  const bool drawn = o.GetComponent<engine::Renderer>() || o.GetComponent<engine::Collider2D>();
  if (drawn) {
    const engine::Vec3 p = o.transform().position();
    const engine::Vec3 s = o.transform().lossyScale();
    b.Add(p.x, p.y, std::max(1.0f, 0.5f * std::max(std::fabs(s.x), std::fabs(s.y))));
  }
  for (const auto& child : o.children()) AddPieces(*child, b);
}

}  // namespace

int main(int argc, char** argv) {
  kavro_app::GameOptions options;
  int level = 1;
  std::filesystem::path out;
  int width = 1080, height = 1920;
  CLI::App cli{"Draws an overview picture of one level."};
  cli.add_option("--level", level, "Build index of the level")->check(CLI::PositiveNumber);
  cli.add_option("--out", out, "PNG file to write")->required();
  cli.add_option("--width", width, "Picture width, pixels")->check(CLI::Range(16, 8192));
  cli.add_option("--height", height, "Picture height, pixels")->check(CLI::Range(16, 8192));
  cli.add_option("--assets", options.assets, "Asset folder (default: the game's own)")
      ->check(CLI::ExistingDirectory);
  cli.add_option("--userdir", options.userdir, "Folder for the run's scratch progress");
  CLI11_PARSE(cli, argc, argv);

  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  if (options.userdir.empty())
    options.userdir = std::filesystem::temp_directory_path() / "kavro-level-render";
  options.window_width = width;
  options.window_height = height;
  kavro_app::GameSession session(options);
  engine::Engine& eng = session.engine();
  eng.SetScreenSize(width, height);
  try {
    // FirstLevel settles the game's own resume step; without it the first frame loads the saved
    // level over this one and the game manager below is gone.
    eng.LoadSceneNow(session.FirstLevel(level));
  } catch (const std::exception& e) {
    std::cerr << "level " << level << " cannot be loaded: " << e.what() << "\n";
    return 1;
  }
  auto* gm = Kavro::GameManager::Current();
  if (!gm) {
    std::cerr << "level " << level << " (" << eng.activeScene().name
              << ") has no game manager: nothing to lay out\n";
    return 1;
  }
  // Play start builds the soil, cuts the clearings and shows the crowds; a few frames let the
  // truck take its place. No frame runs after the camera is placed, so its follow never moves it.
  const float dt = 1.0f / 60.0f;
  eng.Frame(dt);  // everything starts: the game manager picks its sand texture
  gm = Kavro::GameManager::Current();
  if (!gm || eng.activeScene().build_index != level) {
    std::cerr << "level " << level << " did not stay loaded\n";
    return 1;
  }
  gm->PlayButtonTapped();
  for (int k = 0; k < 3; ++k) eng.Frame(dt);

  engine::Camera* cam = engine::Camera::main();
  if (!cam) {
    std::cerr << "level " << level << " has no main camera\n";
    return 1;
  }
  Bounds b;
  // The soil map: cells of 4 x 4 from (4, 4).
  b.Add(4.0f, 4.0f, 0);
  b.Add(4.0f * static_cast<float>(gm->cellsAlongX + 1),
        4.0f * static_cast<float>(gm->cellsAlongY + 1), 0);
  for (const char* root : {"GameLevel/Obstacles", "GameLevel/Balls", "TRUCK"})
    if (auto* o = eng.Find(root)) AddPieces(*o, b);
  const float margin = 3.0f;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const float half_h = std::max((b.y1 - b.y0) / 2, (b.x1 - b.x0) / 2 / aspect) + margin;
  cam->orthographic = false;
  const float distance = half_h / std::tan(cam->fieldOfView * 0.5f * engine::kDeg2Rad);
  cam->transform().SetPosition({(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2, -distance});

  kavro_app::OffscreenRenderer off(width, height);
  if (!off.ok()) return 1;
  off.Render(eng, nullptr);
  if (!off.SavePng(out)) return 1;
  std::cout << eng.activeScene().name << ": " << out.string() << " (" << width << " x " << height
            << ", world x " << b.x0 << ".." << b.x1 << ", y " << b.y0 << ".." << b.y1 << ")\n";
  return 0;
}
