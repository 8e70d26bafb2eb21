/*
 * Connects the session's ads and analytics to the engine, the game's service ports and the level's
 * outcomes, and takes them out again. Install hands out pointers to members of this object, so it
 * must stay alive until Uninstall has withdrawn them. The Create calls build the facades later, on
 * request; game events and level outcomes then reach the analytics providers through the facade,
 * and are dropped while there is none.
 */
#include "services/service_set.h"

#include "engine/core/log.h"
#include "platform/core/optimize_fps.h"
#include "platform/core/singleton_base.h"
#include "platform/core/system_util.h"
#include "services/ads/ad_facade.h"
#include "services/analytics/analytics_facade.h"

namespace Kavro {

ServiceSet::ServiceSet(const Clock& clock, std::optional<AdNetworkConfig> adConfig, bool analytics)
    : network_(adConfig ? std::make_unique<LocalAdNetwork>(*adConfig) : nullptr),
      analyticsOn_(analytics),
      ads_(clock) {}

ServiceSet::~ServiceSet() = default;

void ServiceSet::Install(engine::Engine& engine, GameServices& services, LevelContext& level) {
  services.ads = &ads_;
  services.analytics = &analytics_;
  engine.Provide<pqutil::ApplicationServices>(this);
  engine.Provide<LocalAdNetwork>(network_.get());
  level.AddListener(*this);
}

void ServiceSet::Uninstall(engine::Engine& engine, GameServices& services, LevelContext& level) {
  level.RemoveListener(*this);
  // The network belongs to this set and outlives Uninstall, so it must let go of its listener and
  // presenter here rather than keep pointers to objects that may be destroyed.
  if (network_) {
    network_->SetListener(nullptr);
    network_->SetPresenter(nullptr);
  }
  engine.Provide<LocalAdNetwork>(nullptr);
  engine.Provide<pqutil::ApplicationServices>(nullptr);
  const GameServices nulls = GameServices::Nulls();
  services.ads = nulls.ads;
  services.analytics = nulls.analytics;
}

void ServiceSet::CreateDeviceProfile(bool relocate, bool keep) {
  pqutil::SystemInfo::SingletonAndCreate(relocate, keep);
  // Keeps repeated calls from adding a second tuner. If the engine or holder is absent below, none
  // is made and a later call can try again.
  if (pqutil::FrameRateTuner::instance) return;
  // One frame-rate tuner for the whole run, beside the other kept services.
  auto* eng = engine::Engine::Current();
  engine::GameObject* holder =
      pqutil::SingletonBase::FindAndCreateManager(pqutil::SingletonBase::kHolderName, keep);
  if (!eng || !holder) return;
  eng->CreateObject("OptimizeFPS", &holder->transform())->AddComponent<pqutil::FrameRateTuner>();
}

void ServiceSet::CreateAnalytics(bool relocate, bool keep) {
  if (analyticsOn_) AnalyticsFacade::SingletonAndCreate(relocate, keep);
}

void ServiceSet::CreateAds(bool relocate, bool keep) {
  AdFacade::SingletonAndCreate(relocate, keep);
}

bool ServiceSet::GameEvent(const std::string& name, const engine::Json& values) {
  AnalyticsParams params;
  for (auto it = values.begin(); it != values.end(); ++it) {
    const engine::Json& v = it.value();
    // Integers are tested first because is_number accepts them too: 3 stays an integer and 2.5
    // becomes a double. Booleans, nulls, arrays and objects go out as their JSON text, such as
    // "true".
    if (v.is_number_integer())
      params[it.key()] = v.get<int64_t>();
    else if (v.is_number())
      params[it.key()] = v.get<double>();
    else if (v.is_string())
      params[it.key()] = v.get<std::string>();
    else
      params[it.key()] = v.dump();
  }
  // The ids to ignore are plain text, and the first must stay equal to AttributionProvider::kId
  // for that provider to be skipped.
  return analytics_.LogEvent("game_" + name, params,
                             {"AppsFlyer_Analytics_Provider", "Umeng_Analytics_Provider"});
}

void ServiceSet::OnLevelOutcome(const LevelOutcome& outcome) {
  AnalyticsFacade* facade = AnalyticsFacade::Singleton();
  auto* eng = engine::Engine::Current();
  if (!facade || !facade->provider() || !eng || !outcome.decided()) return;
  // A loss is 1 rather than 0 because the providers read 0 as a level's start:
  // AppAnalyticsProvider turns 1 into "level_end" but would turn 0 into "level_start".
  const int64_t result = outcome.result == LevelResult::won ? 100 : 1;
  facade->provider()->LogEvent_GameLevel(eng->activeScene().build_index,
                                         {{"Result", result},
                                          {"Goal", int64_t{outcome.tally.goal}},
                                          {"Delivered", int64_t{outcome.tally.delivered}}});
}

}  // namespace Kavro
