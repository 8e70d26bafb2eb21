// SocialEventsProvider (id "Facebook_Analytics_Provider", name "facebook"): a social network's
// app-event logging. Its start-up event "LOG" carries the SDK version; user properties and
// retention events do nothing here. A "LEVEL" map becomes "fb_mobile_level_achieved" with
// "fb_level" ("level_007") and "fb_success" (100, 0, 1 for 1 to 99, else -1); every other event
// is logged as it comes.
#pragma once

#include "services/analytics/analytics_provider.h"

namespace Kavro {

class SocialEventsProvider final : public BaseAnalyticsProvider {
 public:
  using BaseAnalyticsProvider::BaseAnalyticsProvider;
  using BaseAnalyticsProvider::LogEvent;
  static constexpr const char* kId = "Facebook_Analytics_Provider";
  static constexpr const char* kSdkVersion = "kavro-local-social-15.1";

  std::string providerId() const override { return kId; }
  std::string providerName() const override { return "facebook"; }
  bool Initialize() override;
  bool OnInitialize() override;
  bool LogEvent(const std::string& name, const AnalyticsParams& params) override;
};

}  // namespace Kavro
