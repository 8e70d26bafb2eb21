// BaseAnalyticsProvider: what every analytics provider shares. A provider adapts the game's
// event model to one service and writes what it would send to that service into its own sink
// (an SQLite file in the user folder, services/analytics/provider_sink.h) instead.
//
// Start-up (OnInitialize, run by each provider's Initialize): the event "LOG" {"DEVICE": model},
// the user properties "first_day" (yyyy-MM-dd), "playing_days", "region" and "language", then
// the retention check: the day and week since the first start (clock service, Part of the
// provider system's bookkeeping) each send their retention event once ever, whichever provider
// initialises first. Events and properties that break the naming rules are not sent (each such
// name is logged once); texts are cut to 100 characters. Events before Initialize are dropped.
// Main thread only; the sink writes on its own thread.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "game/ports/analytics.h"
#include "game/ports/clock.h"
#include "services/analytics/provider_sink.h"

namespace Kavro {

// What the providers need from the rest of the game.
struct AnalyticsContext {
  const Clock* clock = nullptr;
  std::filesystem::path folder;  // where the sinks go; empty: nothing is written
  std::string deviceModel, packageName, packageVersion;
  int32_t bundleCode = 0;
};

class BaseAnalyticsProvider {
 public:
  using WallTime = Clock::WallTime;

  explicit BaseAnalyticsProvider(const AnalyticsContext& context);
  virtual ~BaseAnalyticsProvider();

  virtual std::string providerId() const = 0;
  virtual std::string providerName() const = 0;
  virtual bool Initialize() = 0;
  virtual bool OnInitialize();
  virtual void SetUserProperty(const std::string& /*key*/, const std::string& /*value*/) {}
  void CheckUserRetention();
  virtual void LogEvent_Retention_Daily(int /*day*/) {}
  virtual void LogEvent_Retention_Weekly(int /*week*/) {}
  bool LogEvent(const std::string& name, const std::string& key, const AnalyticsValue& value);
  virtual bool LogEvent(const std::string& name, const AnalyticsParams& params);

  bool initialized() const { return _initialized; }
  WallTime localFirstAppOpenedTime() const { return _localFirstAppOpenedTime; }
  void SetLocalFirstAppOpenedTime(WallTime t) { _localFirstAppOpenedTime = t; }
  // The sink file of this provider: "analytics_<providerName>.sqlite" in the folder.
  std::filesystem::path sinkFile() const;
  ProviderSink* sink() const { return sink_.get(); }

  static bool TryValueToInteger(const AnalyticsValue& value, int64_t& out);
  static bool TryValueToFloat(const AnalyticsValue& value, double& out);

 protected:
  // Writes one record (kind "event", "user_property" or "startup") after the naming rules.
  bool Send(const std::string& kind, const std::string& name, const AnalyticsParams& params);
  // The "LEVEL" maps of the game's level events: level, result (`missingResult` when absent).
  static bool IsLevelMap(const AnalyticsParams& params);
  static int LevelOf(const AnalyticsParams& params);
  static int ResultOf(const AnalyticsParams& params, int missingResult);
  WallTime Now() const;

  const AnalyticsContext context_;
  bool _initialized = false;
  WallTime _localFirstAppOpenedTime;

 private:
  std::unique_ptr<ProviderSink> sink_;
  std::set<std::string> refused_;  // names already reported as breaking the rules
};

}  // namespace Kavro
