// kavro_frame_times: the browser build's measuring run, played natively in a desktop window, so
// the web test can set the browser's frame times beside the desktop's from the same run.
//   kavro_frame_times --level N [--frames F] [--size WxH] [--userdir DIR]
// Prints one JSON line: {"frames","frame_ms_median","frame_ms_p99","result","renderer"}.
#include <SDL.h>
#include <CLI/CLI.hpp>

#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/web/measured_play.h"
#include "engine/core/log.h"

int main(int argc, char** argv) {
  kavro_app::GameOptions options;
  options.autoplay = true;
  int level = 30;
  int frames = 1100;
  std::string size = "390x844";
  CLI::App cli{"Times each frame of a level's reference dig played in a desktop window."};
  cli.add_option("--level", level, "Level (scene build index)")->check(CLI::Range(1, 100000));
  cli.add_option("--frames", frames, "Longest run, frames")->check(CLI::Range(1, 100000));
  cli.add_option("--size", size, "Window size WxH");
  cli.add_option("--userdir", options.userdir, "Folder for the run's preference store");
  CLI11_PARSE(cli, argc, argv);
  char x = 0;
  std::istringstream in(size);
  if (!(in >> options.window_width >> x >> options.window_height) || x != 'x') {
    std::cerr << "--size: expected WxH, got '" << size << "'\n";
    return 2;
  }
  options.level = level;
  options.frames = frames;
  engine::Log::SetStderrLevel(engine::LogLevel::Warning);
  // A browser's present returns at once and its animation frames pace the loop; here presenting
  // must not wait for the display either, or each frame would measure the wait.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  kavro_web::MeasuredPlay play(options);
  while (play.Step()) {
  }
  if (!play.error().empty()) {
    std::cerr << "kavro_frame_times: " << play.error() << "\n";
    return 1;
  }
  const nlohmann::ordered_json j = {{"frames", play.times().count()},
                                    {"frame_ms_median", play.times().Median()},
                                    {"frame_ms_p99", play.times().Percentile(99)},
                                    {"result", play.result()},
                                    {"renderer", play.renderer()}};
  std::cout << j.dump() << std::endl;
  return 0;
}
