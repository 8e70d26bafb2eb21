// AttributionProvider (id "AppsFlyer_Analytics_Provider", name "appsflyer"): an install-
// attribution service. At start-up it records the app id (the package name), that the developer
// key was set (never the key itself) and the install id it was given, then the common start-up.
// Of the game's events it takes only the level results (a "LEVEL" map), as the service's
// standard "af_level_achieved" with "af_level" and "af_success"; everything else is dropped.
#pragma once

#include "services/analytics/analytics_provider.h"

namespace Kavro {

class AttributionProvider final : public BaseAnalyticsProvider {
 public:
  using BaseAnalyticsProvider::BaseAnalyticsProvider;
  using BaseAnalyticsProvider::LogEvent;
  static constexpr const char* kId = "AppsFlyer_Analytics_Provider";

  std::string providerId() const override { return kId; }
  std::string providerName() const override { return "appsflyer"; }
  bool Initialize() override;
  bool OnInitialize() override;
  bool LogEvent(const std::string& name, const AnalyticsParams& params) override;
  const std::string& installId() const { return installId_; }

 private:
  std::string installId_;
};

}  // namespace Kavro
