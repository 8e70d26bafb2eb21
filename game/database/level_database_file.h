// LevelDatabaseFile: checks on the level database file (the copy packaged with the game and the
// player's working copy) before LocalDB copies or keeps one: that it is an SQLite database in good
// order with every table and column the game's records describe, and which schema version it
// carries (SQLite's user_version; the packaged file says 6). It also refreshes an old working copy
// from a newer packaged one without dropping the rows the player's copy holds.
//
// Only reads, except Refresh, which builds the new copy beside the working one and renames it
// into place, so the working copy is either the old file or the complete new one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Kavro {

class LevelDatabaseFile {
 public:
  // Tables whose rows are the player's (progress and statistics): on a refresh the player's rows
  // win over the packaged ones. In every other table the packaged rows win and the player's copy
  // only adds rows the package lacks.
  static constexpr const char* kPlayerTables[] = {"level_stats"};

  // Why `file` is not a usable level database ("is a folder", "is not an SQLite database", "has
  // no table levels", "table levels has no column leveldata", ...), or nothing when it is one.
  static std::optional<std::string> Problem(const std::filesystem::path& file);

  // The schema version of a database that passed Problem().
  static int Version(const std::filesystem::path& file);

  // Replaces `working` by a copy of `packaged` holding, in addition, the rows of `working` as
  // described above (columns both have). The error text, or nothing on success; on failure the
  // working copy is untouched.
  static std::optional<std::string> Refresh(const std::filesystem::path& packaged,
                                            const std::filesystem::path& working);
};

}  // namespace Kavro
