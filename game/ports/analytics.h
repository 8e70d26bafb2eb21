// Analytics: where the game's events go (level start and end, ad events, retention), with typed
// parameters. The session installs the provider system (services/analytics); without it events
// are dropped and LogEvent returns false.
//
// An event goes to every provider except those whose id is in `ignore` (the provider ids are the
// data names "Firebase_Analytics_Provider", "Facebook_Analytics_Provider",
// "AppsFlyer_Analytics_Provider"; ids of providers that do not exist may be listed too). Main
// thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace Kavro {

using AnalyticsValue = std::variant<int64_t, double, std::string>;
using AnalyticsParams = std::map<std::string, AnalyticsValue>;
using AnalyticsIgnore = std::vector<std::string>;

class Analytics {
 public:
  virtual ~Analytics() = default;
  // False when no provider system takes events.
  virtual bool LogEvent(const std::string& name, const AnalyticsParams& params,
                        const AnalyticsIgnore& ignore) = 0;
  bool LogEvent(const std::string& name, const AnalyticsParams& params) {
    return LogEvent(name, params, {});
  }
};

// No providers: nothing is recorded.
class NullAnalytics final : public Analytics {
 public:
  using Analytics::LogEvent;
  bool LogEvent(const std::string&, const AnalyticsParams&, const AnalyticsIgnore&) override {
    return false;
  }
};

}  // namespace Kavro
