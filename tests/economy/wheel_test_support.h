// What the wheel tests read back: the odds a wheel's page shows, and every stored row of a save
// (to check that a refused spin changed nothing).
#pragma once

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/prefs/prefs_test_support.h"

namespace wheel_test_support {

// The shares the page shows, as the player reads them: "500 coins  15%" per line.
inline std::vector<double> ShownShares(const std::string& odds) {
  std::vector<double> out;
  std::istringstream lines(odds);
  for (std::string line; std::getline(lines, line);)
    out.push_back(std::stod(line.substr(line.rfind(' ') + 1)));
  return out;
}

// Every row of the save at `file`: key -> "kind:value".
inline std::map<std::string, std::string> SavedRows(const std::filesystem::path& file) {
  std::map<std::string, std::string> out;
  for (const std::string& row :
       prefs_test::RawQuery(file, "SELECT key || '=' || kind || ':' || quote(value) FROM prefs"))
    out[row.substr(0, row.find('='))] = row.substr(row.find('=') + 1);
  return out;
}

}  // namespace wheel_test_support
