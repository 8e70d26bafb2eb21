// AppPaths: where the game keeps the player's files (the persistent data folder) and where the
// files packaged with the game are read from (the streaming folder).
//
// The desktop front end sets the persistent folder to its --userdir folder at start-up. Until it
// is set, the folder of the open preference store is used (that is the --userdir folder too), and
// without an open store the user's data folder (engine::PlayerPrefs::DefaultUserDir()). The
// streaming folder is the running engine's asset folder unless it was set. Main thread only.
#pragma once

#include <filesystem>

namespace Kavro {

class AppPaths {
 public:
  static std::filesystem::path PersistentDataPath();
  // An empty path goes back to the default.
  static void SetPersistentDataPath(std::filesystem::path folder);

  static std::filesystem::path StreamingAssetsPath();
  static void SetStreamingAssetsPath(std::filesystem::path folder);
};

}  // namespace Kavro
