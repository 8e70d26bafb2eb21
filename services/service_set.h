// ServiceSet: the real implementations of the game's outside services, as one session installs
// them: the local ad network (when the session has one), the ad facade behind the AdService port,
// the analytics provider system behind the Analytics port, and the application services through
// which the application manager makes the device profile (SystemUtil, OptimizeFPS), analytics
// (AnalyticsUtil) and ads (VHTAdmobUtil) at start-up and sends the game's events.
//
//   ServiceSet services(clock, adConfig);   // adConfig empty: no ad network, no ad is ever ready
//   services.Install(engine, gameServices, levelContext);
//   ...
//   services.Uninstall(engine, gameServices, levelContext);   // before the engine goes
//
// It also reports each decided level (won: result 100, lost: 1) as the game's "LEVEL" event to
// every provider. Main thread, except the network's and the sinks' own threads.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/engine.h"
#include "game/level/level_context.h"
#include "game/ports/game_services.h"
#include "platform/core/application_services.h"
#include "services/ads/ad_network_config.h"
#include "services/ads/local_ad_network.h"
#include "services/ads/session_ads.h"
#include "services/analytics/session_analytics.h"

namespace Kavro {

class ServiceSet final : public pqutil::ApplicationServices, public OutcomeListener {
 public:
  // Without an ad config there is no ad network; without `analytics` no provider is made. Both
  // run threads of their own, which a process that forks its work (the level check) must not have.
  ServiceSet(const Clock& clock, std::optional<AdNetworkConfig> adConfig, bool analytics = true);
  ~ServiceSet() override;
  ServiceSet(const ServiceSet&) = delete;
  ServiceSet& operator=(const ServiceSet&) = delete;

  void Install(engine::Engine& engine, GameServices& services, LevelContext& level);
  void Uninstall(engine::Engine& engine, GameServices& services, LevelContext& level);

  void CreateDeviceProfile(bool relocate, bool keep) override;
  void CreateAnalytics(bool relocate, bool keep) override;
  void CreateAds(bool relocate, bool keep) override;
  bool GameEvent(const std::string& name, const engine::Json& values) override;

  void OnLevelOutcome(const LevelOutcome& outcome) override;

  LocalAdNetwork* network() { return network_.get(); }
  SessionAds& ads() { return ads_; }
  SessionAnalytics& analytics() { return analytics_; }

 private:
  std::unique_ptr<LocalAdNetwork> network_;
  bool analyticsOn_;
  SessionAds ads_;
  SessionAnalytics analytics_;
};

}  // namespace Kavro
