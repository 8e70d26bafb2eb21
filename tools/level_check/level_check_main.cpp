// level_check: checks every level scene of the build list (build index 1 and up) and prints one
// row per level: balls in play, goal, pieces used, length of the reference dig, and what playing
// it showed. The static audit loads each level the way the game does and checks it and its
// reference dig; the playing checks (DigChecks) play cheap digs, which must not win, the
// reference dig round each piece, which must lose, and the reference dig started late and moved
// a little, which must win. Problems follow the table, one per line, naming file and field or the
// dig that breached. Exit code 0 when every level is sound, 1 otherwise.
#include <sched.h>
#include <algorithm>

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <thread>

#include <fmt/format.h>

#include "app/game_options.h"
#include "app/game_session.h"
#include "app/level_audit.h"
#include "engine/core/log.h"
#include "game/level/level_range.h"
#include "tools/level_check/dig_checks.h"
#include "tools/level_check/level_rules.h"

namespace {

std::filesystem::path AssetFolder(const std::filesystem::path& requested) {
  if (!requested.empty()) return requested;
  if (const char* env = std::getenv("KAVRO_ASSETS"); env && *env) return env;
  return KAVRO_DEFAULT_ASSETS;
}

// Cores this process may run on (taskset narrows them), not the machine's.
int CoresAvailable() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::string Table(const std::vector<kavro_app::LevelReport>& reports,
                  const std::vector<kavro_tools::DigCheckResult>& digs, bool played) {
  std::string out =
      fmt::format("{:>5}  {:<8} {:>5} {:>4} {:>4}  {:>4} {:>6}  {:<17} {:<35} {:<6}  {}\n", "level",
                  "scene", "balls", "bags", "goal", "digs", "length", "1-dig/won 2-dig",
                  "stroke turn   poly   sweep  avoid", "robust", "pieces");
  for (size_t k = 0; k < reports.size(); ++k) {
    const auto& r = reports[k];
    const auto& d = digs[k];
    out += fmt::format(
        "{:>5}  {:<8} {:>5} {:>4} {:>4}  {:>4} {:>6.1f}  {:<17} {:<35} {:<6}  {}{}\n",
        r.build_index, r.scene, r.balls_in_play, r.bag_balls, r.goal, r.digs, r.dig_length,
        played ? d.TrivialText() : "-", played ? d.FamilyText() : "-",
        played ? d.RobustText() : "-", r.PiecesText(), r.ok() && d.ok() ? "" : "  [PROBLEMS]");
  }
  return out;
}

// How long the trials took and how they ended.
void PrintPlaySummary(const std::vector<kavro_tools::DigCheckResult>& digs, double play_seconds,
                      int jobs) {
  double game_seconds = 0;
  std::map<std::string, int> endings;
  for (const auto& d : digs) {
    game_seconds += d.game_seconds;
    for (const auto& [how, n] : d.endings) endings[how] += n;
  }
  std::string ended;
  for (const auto& [how, n] : endings)
    ended += fmt::format("{}{} {}", ended.empty() ? "" : ", ", n, how);
  std::cout << fmt::format(
      "played the trials in {:.0f} s with {} jobs: {:.0f} s of game time; "
      "ended by {}\n",
      play_seconds, jobs, game_seconds, ended.empty() ? "-" : ended);
}

// The levels not yet designed for the cheap-dig families and avoidance, named every run.
void PrintUnheldLevels(const std::vector<kavro_tools::DigCheckResult>& digs,
                       const kavro_tools::DigCheckSettings& settings,
                       const std::filesystem::path& rules) {
  std::string unheld, fallen;
  for (const auto& d : digs) {
    if (settings.planned.count(d.level)) continue;
    unheld += fmt::format("{}{}", unheld.empty() ? "" : " ", d.level);
    if (d.unheld_breach) fallen += fmt::format("{}{}", fallen.empty() ? "" : " ", d.level);
  }
  if (!unheld.empty())
    std::cout << "not held to the cheap-dig families and avoidance (not planned in " << rules
              << "): " << unheld
              << "\nof them, past a limit (marked ~): " << (fallen.empty() ? "none" : fallen)
              << "\n";
}

// Each level's wins and tries of every family, for the difficulty chart.
void WriteChart(const std::filesystem::path& chart,
                const std::vector<kavro_tools::DigCheckResult>& digs,
                const kavro_tools::DigCheckSettings& settings) {
  std::ofstream csv(chart);
  csv << "level,planned,stroke_won,stroke_tried,turn_won,turn_tried,polyline_won,"
         "polyline_tried,sweep_won,sweep_tried,avoid_won,avoid_tried,robust_won,robust_tried\n";
  for (const auto& d : digs) {
    csv << d.level << "," << (settings.planned_all || settings.planned.count(d.level));
    for (auto f :
         {kavro_tools::Family::Stroke, kavro_tools::Family::Turn, kavro_tools::Family::Polyline,
          kavro_tools::Family::Sweep, kavro_tools::Family::Avoid, kavro_tools::Family::Robust})
      csv << "," << d.won[static_cast<size_t>(f)] << "," << d.tried[static_cast<size_t>(f)];
    csv << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  kavro_app::GameOptions options;
  int only = -1;
  bool play = true;
  // A trial waits on its progress store's commits now and then; extra jobs keep the cores busy.
  int jobs = 4 * CoresAvailable();
  kavro_tools::DigCheckSettings settings;
  CLI::App cli{"Checks the level scenes and their reference digs."};
  cli.add_option("--assets", options.assets, "Asset folder (default: the game's own)")
      ->check(CLI::ExistingDirectory);
  cli.add_option("--userdir", options.userdir, "Folder for the run's scratch progress");
  cli.add_option("--level", only, "Check only this build index")->check(CLI::PositiveNumber);
  int first = 1, last = -1;
  cli.add_option("--first", first, "Check the levels from this build index on")
      ->check(CLI::PositiveNumber);
  cli.add_option("--last", last, "Check the levels up to this build index")
      ->check(CLI::PositiveNumber);
  cli.add_option("--jobs", jobs, "Trials played at once (default: four per core it may use)")
      ->check(CLI::Range(1, 256));
  cli.add_option("--single-step", settings.single_step,
                 "World units between the single straight digs tried")
      ->check(CLI::Range(0.1f, 40.0f));
  cli.add_option("--pair-step", settings.pair_step,
                 "World units between the x positions of the pairs of straight digs tried")
      ->check(CLI::Range(0.25f, 40.0f));
  cli.add_flag("!--no-play", play, "Only the static audit: play no trial");
  cli.add_flag("!--all-trials", settings.stop_at_breach,
               "Play and report every trial of a level, not only up to its first breach");
  cli.add_flag("!--held-only", settings.play_unheld,
               "Play the cheap-dig families and avoidance only on the levels held to them (the "
               "other levels' report of them is left out)");
  std::vector<int> fragile;
  cli.add_option("--known-fragile", fragile,
                 "Levels whose reference dig is known to lose some robustness trials: those "
                 "trials are reported but do not fail the check")
      ->delimiter(',');
  std::filesystem::path rules = KAVRO_LEVEL_RULES;
  cli.add_option("--rules", rules,
                 "File listing the levels held to the cheap-dig families and avoidance")
      ->check(CLI::ExistingFile);
  cli.add_flag("--planned-all", settings.planned_all,
               "Hold every level to the cheap-dig families and avoidance");
  cli.add_option("--polyline-tries", settings.polyline_tries,
                 "Random polylines played on each level past the polyline family's first level")
      ->check(CLI::Range(1, 1000));
  cli.add_option("--polyline-from", settings.polyline_from_level,
                 "First level random polylines are played on (the difficulty chart plays them on "
                 "every level)")
      ->check(CLI::PositiveNumber);
  std::filesystem::path chart;
  cli.add_option("--chart", chart,
                 "Write each level's wins and tries of every family to this CSV file");
  CLI11_PARSE(cli, argc, argv);
  if (auto planned = kavro_tools::LoadPlannedLevels(rules); planned.ok()) {
    settings.planned = std::move(*planned);
  } else {
    std::cout << planned.error().Text() << "\n";
    return 1;
  }

  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  if (options.userdir.empty())
    options.userdir = std::filesystem::temp_directory_path() / "kavro-level-check";
  const std::filesystem::path assets = AssetFolder(options.assets);

  // Trials fork from this process, so they run before it starts a game session of its own.
  const auto started = std::chrono::steady_clock::now();
  std::vector<kavro_tools::LevelPlan> plans;
  for (int index = 1;; ++index) {
    kavro_tools::LevelPlan p = kavro_tools::PlanLevel(assets, index);
    if (p.scene.empty()) break;
    if (p.menu) continue;
    const bool in_range = index >= first && (last < 0 || index <= last);
    if (only < 0 ? in_range : index == only) plans.push_back(std::move(p));
  }
  // A range past the last level would otherwise pass as "all 0 levels ok".
  if (plans.empty()) {
    std::cout << "no level scene with the requested build index\n";
    return 1;
  }
  std::vector<kavro_tools::DigCheckResult> digs(plans.size());
  if (play) {
    kavro_tools::TrialPool pool(jobs, options.assets, options.userdir / "trials");
    digs = kavro_tools::RunDigChecks(plans, settings, pool);
  }
  const double play_seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  kavro_app::GameSession session(options);
  const int count = Kavro::LevelRange::Count() + 1;
  if (count < 2) {
    std::cout << "no level scenes in the build list (assets/project.json \"scenes\")\n";
    return 1;
  }
  std::vector<kavro_app::LevelReport> reports;
  for (const auto& p : plans) reports.push_back(kavro_app::AuditLevel(session, p.level));

  std::cout << Table(reports, digs, play);
  int bad = 0;
  for (size_t k = 0; k < reports.size(); ++k) {
    const auto& r = reports[k];
    if (r.ok() && digs[k].ok()) continue;
    const bool known = std::find(fragile.begin(), fragile.end(), r.build_index) != fragile.end();
    const auto& won = digs[k].won;
    if (r.ok() && known && won[static_cast<size_t>(kavro_tools::Family::Single)] == 0 &&
        won[static_cast<size_t>(kavro_tools::Family::Pair)] == 0) {
      for (const auto& b : digs[k].breaches)
        std::cout << "level " << r.build_index << ": known fragile: " << b << "\n";
      continue;
    }
    ++bad;
    for (const auto& p : r.problems) std::cout << "level " << r.build_index << ": " << p << "\n";
    for (const auto& b : digs[k].breaches)
      std::cout << "level " << r.build_index << ": " << b << "\n";
  }
  if (play) {
    PrintPlaySummary(digs, play_seconds, jobs);
    if (!settings.planned_all && settings.play_unheld) PrintUnheldLevels(digs, settings, rules);
    if (!chart.empty()) WriteChart(chart, digs, settings);
  }
  if (bad == 0)
    std::cout << "all " << reports.size() << " levels ok\n";
  else
    std::cout << bad << " of " << reports.size() << " levels have problems\n";
  return bad == 0 ? 0 : 1;
}
