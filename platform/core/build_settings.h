// BuildSettings: what the build says about itself: the game's version (the project version of
// the build files), its package name and version code, and whether this is a development
// (debug) build. The settings screen shows the version; analytics report it.
#pragma once

#include <cstdint>
#include <string>

namespace pqutil {

struct BuildSettings {
  static std::string version();
  static std::string identifier();
  // major × 10000 + minor × 100 + patch of the version.
  static int32_t versionCode();
  static bool isDevelopmentBuild();
};

}  // namespace pqutil
