/*
 * Translates game events into the named events and user properties of one service and hands each
 * to Send. Initialize runs the start-up step once, and LogEvent refuses events until then. Level
 * maps are rebuilt from their level and result alone, so their other parameters do not go out;
 * other events are copied key by key.
 */
#include "services/analytics/app_analytics_provider.h"

#include <fmt/format.h>

#include "engine/core/log.h"

namespace Kavro {

bool AppAnalyticsProvider::Initialize() {
  if (!_initialized) {
    // Raised before OnInitialize so that an event logged during start-up is not refused by
    // LogEvent. Later calls skip the block and send nothing again.
    _initialized = true;
    OnInitialize();
  }
  return true;
}

bool AppAnalyticsProvider::OnInitialize() {
  engine::Log::Info("[FirebaseAnalyticsProvider] default instance '[DEFAULT]', log level warning");
  Send("startup", "app_instance", {{"name", "[DEFAULT]"}, {"log_level", "warning"}});
  Send("user_property", "channel", {{"value", "google_play"}});
  Send("user_property", "version_code", {{"value", context_.packageVersion}});
  // Padded to at least four digits: 7 becomes "0007", while 12345 stays whole.
  Send("user_property", "build_code", {{"value", fmt::format("{:04}", context_.bundleCode)}});
  return BaseAnalyticsProvider::OnInitialize();
}

void AppAnalyticsProvider::SetUserProperty(const std::string& key, const std::string& value) {
  engine::Log::Info("[FirebaseAnalyticsProvider] user property game_{} = {}", key, value);
  Send("user_property", "game_" + key, {{"value", value}});
}

void AppAnalyticsProvider::LogEvent_Retention_Daily(int day) {
  Send("event", fmt::format("user_retention_{}day", day), {});
}

void AppAnalyticsProvider::LogEvent_Retention_Weekly(int week) {
  Send("event", fmt::format("user_retention_{}week", week), {});
}

bool AppAnalyticsProvider::LogEvent(const std::string& name, const AnalyticsParams& params) {
  if (!_initialized) return false;
  if (IsLevelMap(params)) {
    const int level = LevelOf(params);
    const int result = ResultOf(params, -1);
    std::string event = "level_end";
    // Covers every result except 100 and 0, which are replaced below: 57 gives 1, while 150 or -3
    // gives -1.
    int64_t value = result >= 1 && result <= 99 ? 1 : -1;
    if (result == 100) {
      event = "level_up";
      value = 100;
    } else if (result == 0) {
      event = "level_start";
      value = 0;
    }
    Send("event", event,
         {{"level", int64_t{level}},
          {"level_name", fmt::format("level_{:03}", level)},
          {"value", value}});
    return true;
  }
  AnalyticsParams out;
  // If a map holds both "Value" and "value", they share one key here and the one visited later
  // wins.
  for (const auto& [key, value] : params) out[key == "Value" ? "value" : key] = value;
  Send("event", name, out);
  return true;
}

}  // namespace Kavro
