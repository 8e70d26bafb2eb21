/*
 * Gives the install a lasting id, announces it once at start-up and afterwards forwards only level
 * results. The id is settled before the first Send because the "init" record carries it, and
 * OnInitialize then logs the same member.
 */
#include "services/analytics/attribution_provider.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "services/analytics/analytics_time.h"

namespace Kavro {

bool AttributionProvider::Initialize() {
  engine::Log::Info("[AppsFlyerAnalyticsProvider] Initialize ...");
  if (!_initialized) {
    // The install id stays for the life of the install, as the service's own would.
    constexpr const char* kKey = "analytics_provider_install_id";
    installId_ = engine::PlayerPrefs::GetString(kKey);
    if (installId_.empty()) {
      // Milliseconds since 1970, then the low 24 bits of the device model's hash in hex without
      // padding, so at most six digits follow the dash.
      installId_ = fmt::format("{}-{:x}", analytics_time::UnixMillis(Now()),
                               std::hash<std::string>{}(context_.deviceModel) & 0xffffff);
      engine::PlayerPrefs::SetString(kKey, installId_);
    }
    Send("startup", "init",
         {{"app_id", context_.packageName},
          {"dev_key_set", int64_t{1}},
          {"install_id", installId_}});
    _initialized = true;
    OnInitialize();
  }
  return true;
}

bool AttributionProvider::OnInitialize() {
  engine::Log::Info("[AppsFlyerAnalyticsProvider] install id {}", installId_);
  return BaseAnalyticsProvider::OnInitialize();
}

bool AttributionProvider::LogEvent(const std::string&, const AnalyticsParams& params) {
  if (!_initialized) return false;
  if (IsLevelMap(params))
    Send("event", "af_level_achieved",
         {{"af_level", int64_t{LevelOf(params)}}, {"af_success", int64_t{ResultOf(params, -1)}}});
  // An event that is dropped also returns true; false means only that Initialize has not run yet.
  return true;
}

}  // namespace Kavro
