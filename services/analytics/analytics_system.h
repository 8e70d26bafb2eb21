// The analytics systems. AnalyticsSystem keeps the bookkeeping of the first start and of
// retention and offers the convenience forms of an event; AnalyticsSystemProvider fans each
// event out to its providers (in the order they were added, minus those whose id the caller
// ignores); AnalyticsSystemLocal takes no events.
//
// First start: "analytics_provider_first_app_opened_time" holds its local moment
// ("yyyy-MM-dd HH:mm:ss:ffff"), written on the first start; a stored text that is not such a
// moment is replaced by now (and logged), so retention starts again rather than from garbage.
// Each start writes the seconds and days since the first start ("..._retention_time",
// "..._retention_days"); the provider system also counts starts ("..._app_opened_count").
// Times come from the clock service. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/analytics/analytics_provider.h"

namespace Kavro {

class AnalyticsSystem {
 public:
  using WallTime = Clock::WallTime;

  explicit AnalyticsSystem(const AnalyticsContext& context);
  virtual ~AnalyticsSystem() = default;

  virtual std::string systemId() const = 0;
  bool Initialize();
  virtual bool OnInitialize() { return true; }
  void OnFirstAppOpenedTime();

  bool LogEvent_Log(const std::string& key, const AnalyticsValue& value,
                    const AnalyticsIgnore& ignore = {});
  bool LogEvent_LogMessage(const std::string& value, const AnalyticsIgnore& ignore = {});
  bool LogEvent_Game(const AnalyticsParams& params, const AnalyticsIgnore& ignore = {});
  bool LogEvent_GameLevel(AnalyticsParams params, const AnalyticsIgnore& ignore = {});
  bool LogEvent_GameLevel(int level, AnalyticsParams params, const AnalyticsIgnore& ignore = {});
  bool LogEvent(const std::string& name, const std::string& key, const AnalyticsValue& value,
                const AnalyticsIgnore& ignore = {});
  virtual bool LogEvent(const std::string& /*name*/, const AnalyticsParams& /*params*/,
                        const AnalyticsIgnore& /*ignore*/) {
    return false;
  }

  bool initialized() const { return _initialized; }
  WallTime localFirstAppOpenedTime() const { return _localFirstAppOpenedTime; }
  double userRetentionTime() const { return _userRetentionTime; }
  double userRetentionDays() const { return _userRetentionDays; }

 protected:
  const AnalyticsContext context_;

 private:
  bool _initialized = false;
  WallTime _localFirstAppOpenedTime;
  double _userRetentionTime = 0, _userRetentionDays = 0;
};

class AnalyticsSystemProvider final : public AnalyticsSystem {
 public:
  // Adds the three providers: app analytics, social events, attribution.
  explicit AnalyticsSystemProvider(const AnalyticsContext& context);
  std::string systemId() const override { return "AnalyticsSystem_Provider"; }
  bool OnInitialize() override;
  using AnalyticsSystem::LogEvent;
  bool LogEvent(const std::string& name, const AnalyticsParams& params,
                const AnalyticsIgnore& ignore) override;

  const std::vector<std::unique_ptr<BaseAnalyticsProvider>>& providers() const {
    return _analyticsProviderList;
  }
  BaseAnalyticsProvider* provider(const std::string& id) const;

 private:
  std::vector<std::unique_ptr<BaseAnalyticsProvider>> _analyticsProviderList;
  std::map<std::string, BaseAnalyticsProvider*> _analyticsProviderMap;
};

class AnalyticsSystemLocal final : public AnalyticsSystem {
 public:
  using AnalyticsSystem::AnalyticsSystem;
  std::string systemId() const override { return "AnalyticsSystem_Local"; }
};

}  // namespace Kavro
