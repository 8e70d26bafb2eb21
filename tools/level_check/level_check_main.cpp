// level_check: loads every level scene of the build list (build index 1 and up) the way the game
// does, checks it and its reference dig, and prints one row per level: balls in play, goal,
// pieces used, length of the reference dig. Problems follow the table, one per line, naming
// file and field. Exit code 0 when every level is sound, 1 otherwise.
#include <CLI/CLI.hpp>

#include <iostream>

#include "app/game_options.h"
#include "app/game_session.h"
#include "app/level_audit.h"
#include "engine/core/log.h"

int main(int argc, char** argv) {
  kavro_app::GameOptions options;
  int only = -1;
  CLI::App cli{"Checks the level scenes and their reference digs."};
  cli.add_option("--assets", options.assets, "Asset folder (default: the game's own)")
      ->check(CLI::ExistingDirectory);
  cli.add_option("--userdir", options.userdir, "Folder for the run's scratch progress");
  cli.add_option("--level", only, "Check only this build index")->check(CLI::PositiveNumber);
  CLI11_PARSE(cli, argc, argv);

  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  if (options.userdir.empty())
    options.userdir = std::filesystem::temp_directory_path() / "kavro-level-check";
  kavro_app::GameSession session(options);
  const int count = static_cast<int>(session.engine().buildList().size());
  if (count < 2) {
    std::cout << "no level scenes in the build list (assets/project.json \"scenes\")\n";
    return 1;
  }

  std::vector<kavro_app::LevelReport> reports;
  for (int index = 1; index < count; ++index)
    if (only < 0 || index == only) reports.push_back(kavro_app::AuditLevel(session, index));

  std::cout << kavro_app::ReportTable(reports);
  int bad = 0;
  for (const auto& r : reports) {
    if (r.ok()) continue;
    ++bad;
    for (const auto& p : r.problems) std::cout << "level " << r.build_index << ": " << p << "\n";
  }
  if (bad == 0)
    std::cout << "all " << reports.size() << " levels ok\n";
  else
    std::cout << bad << " of " << reports.size() << " levels have problems\n";
  return bad == 0 ? 0 : 1;
}
