// AppPaths: where the game keeps the player's files (the persistent data folder) and where the
// files packaged with the game are read from (the streaming folder).
//
// The persistent folder is the one set here, else the running engine's data folder (the game
// session gives it the --userdir folder; a bare engine in a test or tool gets a temporary one),
// else the folder of the open preference store, else the user's data folder. The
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
