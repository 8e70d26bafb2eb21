// The game's entry point: command line, then the desktop game or a headless run.
#include <CLI/CLI.hpp>

#include <iostream>
#include <sstream>

#include "app/desktop/desktop_window.h"
#include "app/game_options.h"
#include "app/headless_runner.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "game/ports/clock.h"
#include "services/ads/ad_network_config.h"
#include "services/analytics/analytics_dump.h"

#ifndef KAVRO_VERSION
// Used when the build sets no version. A build that defines KAVRO_VERSION must give it as a quoted
// string, because --version appends it to a std::string.
#define KAVRO_VERSION "dev"
#endif

// Exit codes: 2 for a value refused by the checks after parsing, 0 after an analytics dump,
// otherwise what the desktop or headless run returns. Errors found while parsing leave with
// CLI11's own code.
int main(int argc, char** argv) {
  kavro_app::GameOptions options;
  CLI::App cli{"Kavro: dig tunnels through the soil and guide the sand balls into the truck."};
  cli.set_version_flag("--version", std::string("kavro ") + KAVRO_VERSION);
  cli.add_flag("--headless", options.headless, "Run without a window and print a JSON summary");
  // Zero is accepted here, unlike --puzzle, whose ids start at 1.
  cli.add_option("--level", options.level, "Start at this level (scene build index)")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--puzzle", options.puzzle,
                 "Play this basket level of the puzzle (its level id, from 1)")
      ->check(CLI::PositiveNumber);
  cli.add_flag("--home", options.home,
               "Open on the home screen (sand-ball levels or puzzle stages) instead of the saved "
               "level; --level and --puzzle win over it");
  cli.add_option("--seconds", options.seconds, "Headless run length in game seconds")
      ->check(CLI::Validator(kavro_app::RunSecondsProblem, "SECONDS"));
  cli.add_option("--seed", options.seed, "Random seed, for runs that replay exactly");
  cli.add_option("--userdir", options.userdir, "Folder for saved progress")
      ->check(CLI::Validator(kavro_app::UserDirProblem, "DIR"));
  cli.add_option("--assets", options.assets, "Asset folder (default: the game's own)")
      ->check(CLI::ExistingDirectory);
  cli.add_option("--frames", options.frames, "Run length in frames (wins over --seconds)")
      ->check(CLI::Range(0, 10000000));
  cli.add_option("--screenshot", options.screenshot, "Write the last frame to this PNG file");
  cli.add_option("--audio-out", options.audio_out,
                 "Write the run's mixed sound to this WAV file (16-bit PCM)");
  cli.add_flag("--autoplay", options.autoplay, "Tap play and replay the level's reference dig");
  // Only the file's existence is tested while parsing; its contents are not read at this point.
  cli.add_option("--script", options.script, "Play timed input events from this JSON file")
      ->check(CLI::ExistingFile);
  // Kept as text and split after parsing, so one message can cover both the form and the limits.
  std::string size;
  cli.add_option("--size", size,
                 "Window or off-screen frame size WxH in pixels (default 540x960); 540x1170 is "
                 "a 9:19.5 phone, 720x960 a 3:4 tablet");
  cli.add_flag("--hint", options.hint,
               "Tap play, tap the hint button and trace the hint path as a finger would");
  cli.add_option("--record", options.record,
                 "Record a solution while playing; on a win write it to this file")
      ->check(CLI::Validator(kavro_app::RecordFileProblem, "FILE"));
  cli.add_option("--tut-hand", options.tut_hand, "Finger marker of the admin settings")
      ->check(CLI::IsMember({"off", "hand", "pickaxe", "shovel"}));
  cli.add_option("--ads", options.ads,
                 "Ad network settings over assets/ads/ad_network.json, as KEY=VALUE,...: fill "
                 "(share of loads that find an ad, 0-1), latency (ms a load takes), fail (share "
                 "of loads that fail, 0-1), showfail (share of shows that break off), retry (s), "
                 "interstitial and rewarded (s an ad runs before it may be closed), seed. "
                 "Example: --ads fill=1,latency=0,fail=0");
  bool analytics_dump = false;
  cli.add_flag("--analytics-dump", analytics_dump,
               "Print the analytics the providers stored in the user folder (--userdir), one "
               "JSON object a line, and exit");
  std::string clock;
  cli.add_option("--clock", clock,
                 "Start the game's wall clock at this local time, YYYY-MM-DDTHH:MM[:SS] (tests and "
                 "tools; rewards and key refills read it)");
  // The macro returns from main on a parse error, and also after --help or --version, so nothing
  // below runs in those cases. The validators attached above run inside it.
  CLI11_PARSE(cli, argc, argv);
  // Comes before the remaining checks, so a dump needs only the user folder and ignores the other
  // parsed options, even an --ads text that would be refused below.
  if (analytics_dump) {
    Kavro::DumpAnalytics(
        options.userdir.empty() ? engine::PlayerPrefs::DefaultUserDir() : options.userdir,
        std::cout);
    return 0;
  }
  if (!options.ads.empty()) {
    // A throwaway config: the override is applied to it only to find a bad text before anything
    // starts. The options keep the original string.
    Kavro::AdNetworkConfig check;
    if (auto applied = check.ApplyOverride(options.ads); !applied) {
      std::cerr << applied.error().Text() << "\n";
      return 2;
    }
  }
  if (!clock.empty()) {
    // The parsed time goes straight into the options, and an empty result marks text that could
    // not be read as a local time.
    options.clock = Kavro::SetClock::ParseIso(clock);
    if (!options.clock) {
      std::cerr << "--clock: expected a local time like 2027-01-04T10:30:00, got '" << clock
                << "'\n";
      return 2;
    }
  }
  // The returned text is both the verdict and the message: empty means the options can be used.
  if (const std::string problem = kavro_app::OptionsProblem(options); !problem.empty()) {
    std::cerr << problem << "\n";
    return 2;
  }
  if (!size.empty()) {
    int w = 0, h = 0;
    char x = 0;
    std::istringstream in(size);
    // For "540x960" the reads give 540, 'x' and 960, and reading the last number runs into the end
    // of the text, which sets eof. In "540x960px" the number stops at 'p', eof stays unset and the
    // size is refused. Spaces around the 'x' are skipped by the stream, so "540 x 960" passes.
    // Both limits are inclusive.
    if (!(in >> w >> x >> h) || x != 'x' || !in.eof() || w < 64 || h < 64 || w > 8192 || h > 8192) {
      std::cerr << "--size: expected WxH, each side 64 to 8192 pixels, got '" << size << "'\n";
      return 2;
    }
    // Written only after the whole text has passed; without --size the options keep their default
    // dimensions.
    options.window_width = w;
    options.window_height = h;
  }

  if (!options.headless) {
    // Sets the level for log lines on stderr, a separate stream from the stdout that carries the
    // JSON summary.
    engine::Log::SetStderrLevel(engine::LogLevel::Info);
    nlohmann::ordered_json summary;
    const int rc = kavro_app::RunDesktop(options, summary);
    // An indent of -1 puts the summary on one line. The replace handler swaps invalid UTF-8, which
    // a path or message might contain, for the replacement character; the default handler would
    // throw and lose the summary.
    std::cout << summary.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
              << std::endl;
    return rc;
  }
  engine::Log::SetStderrLevel(engine::LogLevel::Info);
  nlohmann::ordered_json summary;
  const int rc = kavro_app::RunHeadless(options, summary);
  // Printed whatever rc is, so a failed run that returns normally still leaves its summary for the
  // caller to read.
  std::cout << summary.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
            << std::endl;
  return rc;
}
