/*
 * Provides the start-up sequence and the one path to the sink that concrete providers build on.
 * OnInitialize and CheckUserRetention call virtual hooks that do nothing useful here, and a
 * provider overrides them to shape its own records and pass them to Send. Send checks the names,
 * clips the texts, opens the sink when first needed and writes. The first-start time has to be set
 * before OnInitialize runs, because the user properties and the retention check are counted from
 * it.
 */
#include "services/analytics/analytics_provider.h"

#include <cstdlib>
#include <map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "services/analytics/analytics_names.h"
#include "services/analytics/analytics_time.h"

namespace Kavro {
namespace {

// The locale's two-letter parts ("en_US.UTF-8" -> "en", "US"), from the environment.
std::pair<std::string, std::string> LocaleParts() {
  const char* lang = std::getenv("LC_ALL");
  // An empty LC_ALL counts as unset, so LANG is asked next.
  if (!lang || !*lang) lang = std::getenv("LANG");
  const std::string text = lang ? lang : "";
  std::string language = text.substr(0, text.find_first_of("_.@"));
  std::string region;
  // Without a suffix, as in "de_DE", the end is npos and the length comes out huge; substr stops
  // at the end of the text and gives "DE". A locale such as "C" has no region, which RegionName
  // turns into "ZZZ".
  if (const size_t u = text.find('_'); u != std::string::npos)
    region = text.substr(u + 1, text.find_first_of(".@", u) - u - 1);
  return {language, region};
}

std::string RegionName(const std::string& two) {
  static const std::map<std::string, std::string> kIso3 = {
      {"US", "USA"}, {"GB", "GBR"}, {"DE", "DEU"}, {"FR", "FRA"}, {"ES", "ESP"}, {"IT", "ITA"},
      {"CN", "CHN"}, {"JP", "JPN"}, {"KR", "KOR"}, {"RU", "RUS"}, {"BR", "BRA"}, {"IN", "IND"},
      {"CA", "CAN"}, {"AU", "AUS"}, {"NL", "NLD"}, {"PL", "POL"}, {"TR", "TUR"}, {"MX", "MEX"}};
  auto it = kIso3.find(two);
  return it == kIso3.end() ? "ZZZ" : it->second;
}

std::string LanguageName(const std::string& two) {
  static const std::map<std::string, std::string> kNames = {
      {"en", "english"}, {"de", "german"},     {"fr", "french"},   {"es", "spanish"},
      {"it", "italian"}, {"zh", "chinese"},    {"ja", "japanese"}, {"ko", "korean"},
      {"ru", "russian"}, {"pt", "portuguese"}, {"nl", "dutch"},    {"pl", "polish"},
      {"tr", "turkish"}};
  auto it = kNames.find(two);
  return it == kNames.end() ? "unknown" : it->second;
}

nlohmann::json ToJson(const AnalyticsParams& params) {
  // Starts as an object so that an event without parameters is stored as {} and not as null.
  nlohmann::json out = nlohmann::json::object();
  for (const auto& entry : params) {
    const std::string& key = entry.first;
    std::visit([&out, &key](const auto& v) { out[key] = v; }, entry.second);
  }
  return out;
}

}  // namespace

// Now reads context_, so context_ must stay declared before the time member. The time set here is
// a default that stands until SetLocalFirstAppOpenedTime replaces it.
BaseAnalyticsProvider::BaseAnalyticsProvider(const AnalyticsContext& context)
    : context_(context), _localFirstAppOpenedTime(Now()) {}

BaseAnalyticsProvider::~BaseAnalyticsProvider() = default;

std::filesystem::path BaseAnalyticsProvider::sinkFile() const {
  return context_.folder / ("analytics_" + providerName() + ".sqlite");
}

BaseAnalyticsProvider::WallTime BaseAnalyticsProvider::Now() const {
  return context_.clock ? context_.clock->Wall() : std::chrono::system_clock::now();
}

bool BaseAnalyticsProvider::OnInitialize() {
  LogEvent("LOG", "DEVICE", context_.deviceModel);
  const WallTime now = Now();
  SetUserProperty("first_day", analytics_time::DayText(_localFirstAppOpenedTime));
  // Whole days, rounded down: 47 hours and 59 minutes become 47 hours, and 47 / 24 is 1.
  const auto days =
      std::chrono::duration_cast<std::chrono::hours>(now - _localFirstAppOpenedTime).count() / 24;
  SetUserProperty("playing_days", fmt::format("{}", days));
  const auto [language, region] = LocaleParts();
  SetUserProperty("region", RegionName(region));
  SetUserProperty("language", LanguageName(language));
  CheckUserRetention();
  return true;
}

void BaseAnalyticsProvider::CheckUserRetention() {
  using engine::PlayerPrefs;
  const WallTime now = Now();
  const double span = std::chrono::duration<double>(now - _localFirstAppOpenedTime).count();
  const double days = span / 86400.0;
  // A clock set back to before the first start gives negative days, and then neither a day nor a
  // week is reported.
  if (days >= 0 && days <= 7) {
    int day = static_cast<int>(days);
    // A part day can count as a full one once the local day of the month has changed. First start
    // at 20:00 and now 10:00 the next morning: days is about 0.58, day is 0 and becomes 1. At
    // exactly 7 days nothing is added, so day stays within 0 to 7.
    if (days > day && analytics_time::UtcMinute(now) >= 1 &&
        analytics_time::LocalDayOfMonth(_localFirstAppOpenedTime) !=
            analytics_time::LocalDayOfMonth(now))
      day += 1;
    const std::string key = fmt::format("analytics_provider_user_retention_{}day", day);
    // A missing key reads as -1, a stored one as 0. The key is shared by the providers and stored
    // before the event is sent, so an event that Send refuses is not tried again.
    if (PlayerPrefs::GetInt(key, -1) < 0) {
      PlayerPrefs::SetInt(key, 0);
      LogEvent_Retention_Daily(day);
    }
  }
  if (days >= 0 && days <= 42) {
    // The cast comes before the division: 13.9 days gives 13 / 7, week 1, and the upper limit of
    // 42 days gives week 6.
    const int week = days == 0 ? 0 : static_cast<int>(days) / 7;
    const std::string key = fmt::format("analytics_provider_user_retention_{}week", week);
    if (PlayerPrefs::GetInt(key, -1) < 0) {
      PlayerPrefs::SetInt(key, 0);
      LogEvent_Retention_Weekly(week);
    }
  }
}

bool BaseAnalyticsProvider::LogEvent(const std::string& name, const std::string& key,
                                     const AnalyticsValue& value) {
  return LogEvent(name, AnalyticsParams{{key, value}});
}

// Sends nothing and only tells whether the provider is initialised.
bool BaseAnalyticsProvider::LogEvent(const std::string&, const AnalyticsParams&) {
  return _initialized;
}

bool BaseAnalyticsProvider::Send(const std::string& kind, const std::string& name,
                                 const AnalyticsParams& params) {
  if (const std::string problem = analytics_names::EventProblem(name, params); !problem.empty()) {
    // The set holds event names, even when a parameter is at fault, so a later, different problem
    // with the same event is not logged.
    if (refused_.insert(name).second)
      engine::Log::Warning("[{}] not sent: {}", providerName(), problem);
    return false;
  }
  AnalyticsParams clipped = params;
  for (auto& [key, value] : clipped)
    if (auto* text = std::get_if<std::string>(&value)) *text = analytics_names::ClipText(*text);
  // Opened here and not in the constructor because sinkFile asks the virtual providerName, which
  // is not available while the base is being built. With an empty folder no record is written, yet
  // the call still returns true.
  if (!sink_ && !context_.folder.empty()) sink_ = std::make_unique<ProviderSink>(sinkFile());
  if (sink_)
    sink_->Write({kind, name,
                  ToJson(clipped).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                  analytics_time::UnixMillis(Now())});
  return true;
}

// Accepts only a value stored as an integer: a double or a text is not converted, and `out`
// becomes 0.
bool BaseAnalyticsProvider::TryValueToInteger(const AnalyticsValue& value, int64_t& out) {
  if (const auto* i = std::get_if<int64_t>(&value)) {
    out = *i;
    return true;
  }
  out = 0;
  return false;
}

bool BaseAnalyticsProvider::TryValueToFloat(const AnalyticsValue& value, double& out) {
  if (const auto* d = std::get_if<double>(&value)) {
    out = *d;
    return true;
  }
  out = 0;
  return false;
}

bool BaseAnalyticsProvider::IsLevelMap(const AnalyticsParams& params) {
  auto it = params.find("Name");
  return it != params.end() && std::holds_alternative<std::string>(it->second) &&
         std::get<std::string>(it->second) == "LEVEL";
}

// A level that is absent or not an integer reads as 0, so callers cannot tell it from a real level
// 0.
int BaseAnalyticsProvider::LevelOf(const AnalyticsParams& params) {
  auto it = params.find("Level");
  int64_t v = 0;
  return it != params.end() && TryValueToInteger(it->second, v) ? static_cast<int>(v) : 0;
}

int BaseAnalyticsProvider::ResultOf(const AnalyticsParams& params, int missingResult) {
  auto it = params.find("Result");
  int64_t v = 0;
  return it != params.end() && TryValueToInteger(it->second, v) ? static_cast<int>(v)
                                                                : missingResult;
}

}  // namespace Kavro
