// AppAnalyticsProvider (id "Firebase_Analytics_Provider", name "firebase"): an app-analytics
// service with named events, typed parameters and user properties. It records, besides the
// common start-up, the SDK's start-up lines and the properties "channel", "version_code" and
// "build_code"; the common properties go out as "game_" + name. A "LEVEL" map becomes the
// service's level event: result 100 "level_up" (value 100), 0 "level_start" (value 0), any other
// "level_end" (value 1 for 1 to 99, else -1), with "level" and "level_name" ("level_007"). Other
// events keep their name; integers stay integers, floats become doubles, the rest text, and
// "Value" goes out under the service's "value". Retention: "user_retention_<n>day" / "...week".
#pragma once

#include "services/analytics/analytics_provider.h"

namespace Kavro {

class AppAnalyticsProvider final : public BaseAnalyticsProvider {
 public:
  using BaseAnalyticsProvider::BaseAnalyticsProvider;
  using BaseAnalyticsProvider::LogEvent;
  static constexpr const char* kId = "Firebase_Analytics_Provider";

  std::string providerId() const override { return kId; }
  std::string providerName() const override { return "firebase"; }
  bool Initialize() override;
  bool OnInitialize() override;
  void SetUserProperty(const std::string& key, const std::string& value) override;
  void LogEvent_Retention_Daily(int day) override;
  void LogEvent_Retention_Weekly(int week) override;
  bool LogEvent(const std::string& name, const AnalyticsParams& params) override;
};

}  // namespace Kavro
