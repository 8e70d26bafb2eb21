/*
 * Reads the JSON list of levels that need a plan and gives back either the whole set or the first
 * error found, so a caller does not get a partly read list.
 */
#include "tools/level_check/level_rules.h"

#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace kavro_tools {

engine::Result<std::set<int>> LoadPlannedLevels(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return engine::Error::InFile(file.string(), "cannot be read");
  // Without exceptions, malformed text comes back as a discarded value.
  const auto j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object())
    return engine::Error::InFile(file.string(), "not a JSON object");
  if (!j.contains("planned") || !j["planned"].is_array())
    return engine::Error{file.string(), "", "planned", "missing or not a list",
                         "a list of level build indices"};
  std::set<int> out;
  for (size_t k = 0; k < j["planned"].size(); ++k) {
    const auto& v = j["planned"][k];
    // The type is tested first, since converting a string would throw; 0 and 2.5 are both refused.
    if (!v.is_number_integer() || v.get<int>() < 1)
      return engine::Error{file.string(), "", fmt::format("planned[{}]", k),
                           "not a level build index", "an integer from 1"};
    out.insert(v.get<int>());
  }
  return out;
}

}  // namespace kavro_tools
