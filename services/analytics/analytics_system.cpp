/*
 * Keeps the time of the first start across runs and passes events on to the providers. Initialize
 * settles that time before it calls OnInitialize, where the provider system hands it to each
 * provider and starts it. The LogEvent helpers only build the name and the parameters; they all
 * end in the virtual LogEvent, where the provider system sends the event to each provider whose id
 * is not in the ignore list.
 */
#include "services/analytics/analytics_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "services/analytics/analytics_time.h"
#include "services/analytics/app_analytics_provider.h"
#include "services/analytics/attribution_provider.h"
#include "services/analytics/social_events_provider.h"

namespace Kavro {

using engine::PlayerPrefs;

namespace {
constexpr const char* kFirstOpenedKey = "analytics_provider_first_app_opened_time";
}

AnalyticsSystem::AnalyticsSystem(const AnalyticsContext& context)
    : context_(context),
      _localFirstAppOpenedTime(context.clock ? context.clock->Wall()
                                             : std::chrono::system_clock::now()) {}

// Runs once per object: later calls return at once, so the start count below is not raised twice.
// The flag is set last, so it is still false while OnInitialize runs.
bool AnalyticsSystem::Initialize() {
  if (_initialized) return true;
  OnFirstAppOpenedTime();
  OnInitialize();
  _initialized = true;
  return true;
}

void AnalyticsSystem::OnFirstAppOpenedTime() {
  const WallTime now = context_.clock ? context_.clock->Wall() : std::chrono::system_clock::now();
  std::string stored = PlayerPrefs::GetString(kFirstOpenedKey);
  // Empty both for a missing entry and for text that does not parse; in either case the first
  // start becomes now, and only unreadable text is worth a warning.
  std::optional<WallTime> first = analytics_time::ParseLong(stored);
  if (!first) {
    if (!stored.empty())
      engine::Log::Warning("[AnalyticsSystem] {} '{}' is not a moment; the first start is now",
                           kFirstOpenedKey, stored);
    PlayerPrefs::SetString(kFirstOpenedKey, analytics_time::LongText(now));
    // Read back from the stored text, so this run uses the same value that later runs will parse;
    // if even that fails, now is used.
    first = analytics_time::ParseLong(PlayerPrefs::GetString(kFirstOpenedKey));
  }
  _localFirstAppOpenedTime = first.value_or(now);
  // About zero on the first start and negative if the clock was set back. A span of 129600 seconds
  // is 1.5 days. The members keep the double, while the preferences get a float.
  const double span = std::chrono::duration<double>(now - _localFirstAppOpenedTime).count();
  _userRetentionTime = span;
  _userRetentionDays = span / 86400.0;
  PlayerPrefs::SetFloat("analytics_provider_retention_time", static_cast<float>(span));
  PlayerPrefs::SetFloat("analytics_provider_retention_days",
                        static_cast<float>(_userRetentionDays));
}

bool AnalyticsSystem::LogEvent_Log(const std::string& key, const AnalyticsValue& value,
                                   const AnalyticsIgnore& ignore) {
  return LogEvent("LOG", AnalyticsParams{{key, value}}, ignore);
}

bool AnalyticsSystem::LogEvent_LogMessage(const std::string& value, const AnalyticsIgnore& ignore) {
  return LogEvent("LOG", AnalyticsParams{{"Message", value}}, ignore);
}

bool AnalyticsSystem::LogEvent_Game(const AnalyticsParams& params, const AnalyticsIgnore& ignore) {
  return LogEvent("GAME", params, ignore);
}

bool AnalyticsSystem::LogEvent_GameLevel(AnalyticsParams params, const AnalyticsIgnore& ignore) {
  // Overwrites any "Name" the caller passed, since this value is what the providers' IsLevelMap
  // looks for.
  params["Name"] = std::string("LEVEL");
  return LogEvent("GAME", params, ignore);
}

bool AnalyticsSystem::LogEvent_GameLevel(int level, AnalyticsParams params,
                                         const AnalyticsIgnore& ignore) {
  // Stored as int64_t because the providers' LevelOf reads only that type; the level given here
  // replaces a "Level" already in the map.
  params["Level"] = int64_t{level};
  return LogEvent_GameLevel(std::move(params), ignore);
}

bool AnalyticsSystem::LogEvent(const std::string& name, const std::string& key,
                               const AnalyticsValue& value, const AnalyticsIgnore& ignore) {
  return LogEvent(name, AnalyticsParams{{key, value}}, ignore);
}

AnalyticsSystemProvider::AnalyticsSystemProvider(const AnalyticsContext& context)
    : AnalyticsSystem(context) {
  // The order of the list is the order of start-up and of sending. It also decides who reports
  // retention, as the first provider to run the check stores the shared keys.
  _analyticsProviderList.push_back(std::make_unique<AppAnalyticsProvider>(context));
  _analyticsProviderList.push_back(std::make_unique<SocialEventsProvider>(context));
  _analyticsProviderList.push_back(std::make_unique<AttributionProvider>(context));
  // The list owns the providers and the map only points at them, so removing one from the list
  // would leave its map entry dangling.
  for (const auto& p : _analyticsProviderList) _analyticsProviderMap[p->providerId()] = p.get();
}

BaseAnalyticsProvider* AnalyticsSystemProvider::provider(const std::string& id) const {
  auto it = _analyticsProviderMap.find(id);
  return it == _analyticsProviderMap.end() ? nullptr : it->second;
}

bool AnalyticsSystemProvider::OnInitialize() {
  // Starts at 1, as a missing count reads as 0.
  const int opened = PlayerPrefs::GetInt("analytics_provider_app_opened_count", 0) + 1;
  PlayerPrefs::SetInt("analytics_provider_app_opened_count", opened);
  engine::Log::Info("[AnalyticsSystemProvider] first start {}, {:.4f} days of use, start {}",
                    analytics_time::LongText(localFirstAppOpenedTime()), userRetentionDays(),
                    opened);
  for (const auto& p : _analyticsProviderList) {
    // Has to come before Initialize, which works out the first day, the playing days and the
    // retention from this time.
    p->SetLocalFirstAppOpenedTime(localFirstAppOpenedTime());
    p->Initialize();
  }
  return true;
}

bool AnalyticsSystemProvider::LogEvent(const std::string& name, const AnalyticsParams& params,
                                       const AnalyticsIgnore& ignore) {
  // The ignore list holds provider ids, and an empty one lets the event reach every provider.
  // Their results are dropped: the call returns true even if each of them refuses the event.
  for (const auto& p : _analyticsProviderList)
    if (std::find(ignore.begin(), ignore.end(), p->providerId()) == ignore.end())
      p->LogEvent(name, params);
  return true;
}

}  // namespace Kavro
