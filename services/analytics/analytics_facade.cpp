/*
 * Gathers the clock, folder and device facts into one context, checks the names in Catalogue, then
 * builds both systems from that context and starts them, the provider system first.
 */
#include "services/analytics/analytics_facade.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/ports/game_services.h"
#include "platform/core/build_settings.h"
#include "platform/core/system_util.h"
#include "services/ads/ad_facade.h"
#include "services/analytics/analytics_names.h"

namespace Kavro {

bool AnalyticsFacade::OnInitialize() {
  SingletonDynamicManager::OnInitialize();
  AnalyticsContext context;
  context.clock = GameServices::Current().clock;
  // Without an engine the folder stays empty, and the providers then open no sink.
  if (auto* eng = engine::Engine::Current()) context.folder = eng->persistentDataPath();
  if (const auto* system = pqutil::SystemInfo::Singleton()) {
    context.deviceModel = system->BUILD_MODEL();
    context.packageName = system->packageName();
    context.packageVersion = system->packageVersion();
    context.bundleCode = system->packageBundleCode();
  } else {
    context.deviceModel = pqutil::SystemInfo::MachineModel();
    context.packageName = pqutil::BuildSettings::identifier();
    context.packageVersion = pqutil::BuildSettings::version();
    context.bundleCode = pqutil::BuildSettings::versionCode();
  }
  // A bad name only logs a warning here and start-up goes on; the refusal itself happens event by
  // event in the providers' Send.
  for (const std::string& problem : CatalogueProblems(Catalogue()))
    engine::Log::Warning("[AnalyticsUtil] {}; it is not sent", problem);
  _provider = std::make_unique<AnalyticsSystemProvider>(context);
  _local = std::make_unique<AnalyticsSystemLocal>(context);
  _provider->Initialize();
  _local->Initialize();
  return true;
}

// Keeps the order of `names` and drops no duplicates: a bad name listed twice is reported twice.
std::vector<std::string> AnalyticsFacade::CatalogueProblems(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const std::string& name : names)
    if (std::string p = analytics_names::NameProblem(name); !p.empty())
      out.push_back("event name " + p);
  return out;
}

// Apart from the ad names the list is kept by hand, so a new event has to be added here or the
// start-up check does not see it.
std::vector<std::string> AnalyticsFacade::Catalogue() {
  std::vector<std::string> names;
  // The prefix counts towards the length limit: "Turn_LuckyTable" is checked as
  // "game_Turn_LuckyTable", 20 characters.
  for (const char* game :
       {"Active_User", "Appear_CompleteUI", "BuyTheCar", "Click_Adnext", "Click_Coin_Ads",
        "Click_GetKey_Ads", "Click_Retry", "Get_Ball", "Get_Car", "In_Ads_loadfail",
        "In_Ads_loadok", "Level_Failed_real", "level_next", "Re_Ads_loadfail", "Re_Ads_loadok",
        "Re_Ads_loadok_unwatch", "Re_Ads_watch", "Turn_LuckyTable"})
    names.push_back(std::string("game_") + game);
  // Tries the numbers 0 to 107 for both ad types and skips those that AdEventName gives no name;
  // an action numbered above 107 would go unchecked.
  for (TypeAd type : {TypeAd::Interstitial, TypeAd::Rewardedvideo})
    for (int action = 0; action <= 107; ++action)
      if (std::string n = AdFacade::AdEventName(type, static_cast<ActionAd>(action)); !n.empty())
        names.push_back(n);
  for (const char* own : {"LOG", "GAME", "level_up", "level_start", "level_end",
                          "fb_mobile_level_achieved", "af_level_achieved", "user_retention_7day",
                          "user_retention_6week", "game_first_day", "game_playing_days",
                          "game_region", "game_language", "channel", "version_code", "build_code"})
    names.push_back(own);
  return names;
}

}  // namespace Kavro
