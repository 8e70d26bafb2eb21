// SessionAnalytics: the provider system as the game's Analytics port (game/ports/analytics.h),
// installed by the session. Events go to the analytics facade's provider system once the
// application manager has made it; before that (or without it) they are dropped and LogEvent
// returns false.
#pragma once

#include "game/ports/analytics.h"
#include "services/analytics/analytics_facade.h"

namespace Kavro {

class SessionAnalytics final : public Analytics {
 public:
  using Analytics::LogEvent;
  bool LogEvent(const std::string& name, const AnalyticsParams& params,
                const AnalyticsIgnore& ignore) override {
    AnalyticsFacade* facade = AnalyticsFacade::Singleton();
    return facade && facade->provider() && facade->provider()->LogEvent(name, params, ignore);
  }
};

}  // namespace Kavro
