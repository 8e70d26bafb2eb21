/*
 * Reads the ad network's settings from a JSON file and lets a command-line text change them, both
 * through one table of names, ranges and setters. Load starts from the struct's defaults and
 * overwrites what the file gives, while ApplyOverride edits the config it is called on. Both check
 * a number with InRange before its setter runs, so the setters convert without checks of their
 * own.
 */
#include "services/ads/ad_network_config.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>

#include "engine/core/json_file.h"

namespace Kavro {
namespace {

// The map key is the override's name and fileKey the JSON name; they differ for two settings, such
// as "rewarded" and "rewardedSeconds". `accepted` is the wording an error shows for the range.
struct Field {
  const char* fileKey;
  double min, max;
  std::function<void(AdNetworkConfig&, double)> set;
  const char* accepted;
};

// One table for the file and the override, so both take the same names and ranges.
const std::map<std::string, Field>& Fields() {
  static const std::map<std::string, Field> fields = {
      {"fill", {"fill", 0, 1, [](AdNetworkConfig& c, double v) { c.fill = v; }, "0 to 1"}},
      {"latency",
       {"latency", 0, 60000, [](AdNetworkConfig& c, double v) { c.latencyMs = int(v); },
        "0 to 60000 milliseconds"}},
      {"fail", {"fail", 0, 1, [](AdNetworkConfig& c, double v) { c.fail = v; }, "0 to 1"}},
      {"showfail",
       {"showfail", 0, 1, [](AdNetworkConfig& c, double v) { c.showFail = v; }, "0 to 1"}},
      {"retry",
       {"retry", 0.1, 3600, [](AdNetworkConfig& c, double v) { c.retrySeconds = float(v); },
        "0.1 to 3600 seconds"}},
      {"interstitial",
       {"interstitialSeconds", 0, 120,
        [](AdNetworkConfig& c, double v) { c.interstitialSeconds = float(v); }, "0 to 120 s"}},
      {"rewarded",
       {"rewardedSeconds", 0, 300,
        [](AdNetworkConfig& c, double v) { c.rewardedSeconds = float(v); }, "0 to 300 s"}},
      {"seed",
       {"seed", 0, 4294967295.0, [](AdNetworkConfig& c, double v) { c.seed = uint32_t(v); },
        "a whole number from 0 to 4294967295"}},
  };
  return fields;
}

// Both ends belong to the range. strtod can read "nan" and "inf", which the finite check turns
// away.
bool InRange(const Field& f, double v) {
  return std::isfinite(v) && v >= f.min && v <= f.max;
}

}  // namespace

engine::Result<AdNetworkConfig> AdNetworkConfig::Load(const std::filesystem::path& file) {
  const std::string name = file.string();
  AdNetworkConfig config;
  try {
    const engine::Json doc = engine::JsonFile::Parse(engine::JsonFile::ReadFile(file), name);
    engine::JsonFile::RequireHeader(doc, name, "kavro-ad-network", 1);
    for (const auto& [key, field] : Fields()) {
      auto it = doc.find(field.fileKey);
      // A missing field keeps its default, so a file without "fill" leaves 0.9.
      if (it == doc.end()) continue;
      if (!it->is_number() || !InRange(field, it->get<double>()))
        return engine::Error{
            name, {}, field.fileKey, "out of range or not a number", field.accepted};
      field.set(config, it->get<double>());
    }
    if (auto it = doc.find("appKey"); it != doc.end()) {
      if (!it->is_string())
        return engine::Error{name, {}, "appKey", "not a text", "8 lower-case hexadecimal digits"};
      config.appKey = it->get<std::string>();
    }
  } catch (const engine::LoadError& e) {
    // A LoadError thrown on the way becomes an ordinary error result, like the field errors above.
    return engine::Error::Text(e.what());
  }
  return config;
}

engine::Status AdNetworkConfig::ApplyOverride(const std::string& text) {
  // Settings go into a copy that replaces *this only after the last item passes:
  // "fill=0.5,latency=abc" leaves fill as it was. A key given twice takes its last value.
  AdNetworkConfig changed = *this;
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    const size_t eq = item.find('=');
    // Without '=' eq is npos and substr returns the whole item, which the error below then names.
    const std::string key = item.substr(0, eq);
    auto it = Fields().find(key);
    if (eq == std::string::npos || it == Fields().end())
      return engine::Error{"--ads",
                           {},
                           key,
                           "not a setting of the ad network",
                           "fill, latency, fail, showfail, retry, interstitial, rewarded, seed"};
    const std::string value = item.substr(eq + 1);
    char* end = nullptr;
    const double v = std::strtod(value.c_str(), &end);
    // The whole value must be a number: for "600ms" strtod stops at 'm', short of the end. An
    // empty value needs its own test, because there the stop and the end coincide.
    if (value.empty() || end != value.c_str() + value.size() || !InRange(it->second, v))
      return engine::Error{
          "--ads", {}, key, "'" + value + "' is out of range", it->second.accepted};
    it->second.set(changed, v);
  }
  *this = changed;
  return {};
}

}  // namespace Kavro
