// Analytics: where the game's events go (level start and end, ad events, retention), with typed
// parameters. The providers that write them out are installed by the session; without any, events
// are dropped.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace Kavro {

using AnalyticsValue = std::variant<int64_t, double, std::string>;
using AnalyticsParams = std::map<std::string, AnalyticsValue>;

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void LogEvent(const std::string& name, const AnalyticsParams& params) = 0;
};

// No providers: nothing is recorded.
class NullAnalytics final : public Analytics {
 public:
  void LogEvent(const std::string&, const AnalyticsParams&) override {}
};

}  // namespace Kavro
