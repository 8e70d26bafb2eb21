// The game's entry point: command line, then the desktop game or a headless run.
#include <CLI/CLI.hpp>

#include <iostream>

#include "app/desktop/desktop_window.h"
#include "app/game_options.h"
#include "app/headless_runner.h"
#include "engine/core/log.h"

#ifndef KAVRO_VERSION
#define KAVRO_VERSION "dev"
#endif

int main(int argc, char** argv) {
  kavro_app::GameOptions options;
  CLI::App cli{"Kavro: dig tunnels through the soil and guide the sand balls into the truck."};
  cli.set_version_flag("--version", std::string("kavro ") + KAVRO_VERSION);
  cli.add_flag("--headless", options.headless, "Run without a window and print a JSON summary");
  cli.add_option("--level", options.level, "Start at this level (scene build index)")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--seconds", options.seconds, "Headless run length in game seconds")
      ->check(CLI::Validator(kavro_app::RunSecondsProblem, "SECONDS"));
  cli.add_option("--seed", options.seed, "Random seed, for runs that replay exactly");
  cli.add_option("--userdir", options.userdir, "Folder for saved progress");
  cli.add_option("--assets", options.assets, "Asset folder (default: the game's own)")
      ->check(CLI::ExistingDirectory);
  cli.add_option("--frames", options.frames, "Run length in frames (wins over --seconds)")
      ->check(CLI::Range(0, 10000000));
  cli.add_option("--screenshot", options.screenshot, "Write the last frame to this PNG file");
  cli.add_option("--audio-out", options.audio_out,
                 "Write the run's mixed sound to this WAV file (16-bit PCM)");
  cli.add_flag("--autoplay", options.autoplay, "Tap play and replay the level's reference dig");
  cli.add_option("--script", options.script, "Play timed input events from this JSON file")
      ->check(CLI::ExistingFile);
  cli.add_flag("--hint", options.hint,
               "Tap play, tap the hint button and trace the hint path as a finger would");
  cli.add_option("--record", options.record,
                 "Record a solution while playing; on a win write it to this file");
  cli.add_option("--tut-hand", options.tut_hand, "Finger marker of the admin settings")
      ->check(CLI::IsMember({"off", "hand", "pickaxe", "shovel"}));
  CLI11_PARSE(cli, argc, argv);

  if (!options.headless) {
    engine::Log::SetStderrLevel(engine::LogLevel::Info);
    nlohmann::ordered_json summary;
    const int rc = kavro_app::RunDesktop(options, summary);
    std::cout << summary.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
              << std::endl;
    return rc;
  }
  engine::Log::SetStderrLevel(engine::LogLevel::Info);
  nlohmann::ordered_json summary;
  const int rc = kavro_app::RunHeadless(options, summary);
  std::cout << summary.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
            << std::endl;
  return rc;
}
