// AnalyticsFacade (data name "AnalyticsUtil", made from templates/AnalyticsUtil.json by the
// application manager's start-up): owns the provider system and the local system and starts
// them when it is initialised, with the clock service, the user folder (the providers' sinks go
// there) and the device profile's facts. At start-up it also checks every event name the game
// sends against the naming rules and reports each that breaks them, once. Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/singleton_dynamic_manager.h"
#include "services/analytics/analytics_system.h"

namespace Kavro {

class AnalyticsFacade : public pqutil::SingletonDynamicManager<AnalyticsFacade> {
  KAVRO_COMPONENT(AnalyticsFacade)
 public:
  bool OnInitialize() override;

  AnalyticsSystemProvider* provider() const { return _provider.get(); }
  AnalyticsSystemLocal* local() const { return _local.get(); }

  // The problems found in `names` (each event name the game may send), one line each.
  static std::vector<std::string> CatalogueProblems(const std::vector<std::string>& names);
  // Every event name the game, the ad layer and the providers send.
  static std::vector<std::string> Catalogue();

 private:
  std::unique_ptr<AnalyticsSystemProvider> _provider;
  std::unique_ptr<AnalyticsSystemLocal> _local;
};

}  // namespace Kavro
