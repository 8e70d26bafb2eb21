/*
 * Relays start-up requests and game events to the ApplicationServices of the running engine,
 * looked up afresh on each call, and selects the start-up render quality.
 */
#include "platform/core/application_manager.h"

#include "platform/core/application_services.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/quality_settings.h"

namespace pqutil {
ApplicationServices* ApplicationServices::Current() {
  // Null both when no engine is running and when the engine has no such service, so callers need a
  // single check.
  auto* eng = engine::Engine::Current();
  return eng ? eng->Service<ApplicationServices>() : nullptr;
}

bool ApplicationManager::GameEvent(const std::string& name, const std::string& type, int value) {
  return GameCustomEvent(name, engine::Json{{"Type", type}, {"Value", value}});
}

bool ApplicationManager::GameCustomEvent(const std::string& name, const engine::Json& values) {
  ApplicationServices* services = ApplicationServices::Current();
  return services ? services->GameEvent(name, values) : false;
}

bool ApplicationManager::OnPreInitialize() {
  ApplicationT::OnPreInitialize();
  // Without services nothing is made, yet the hook still reports success.
  if (ApplicationServices* services = ApplicationServices::Current()) {
    services->CreateDeviceProfile(/*relocate=*/true, /*keep=*/true);
    services->CreateAnalytics(/*relocate=*/true, /*keep=*/true);
    services->CreateAds(/*relocate=*/true, /*keep=*/true);
  }
  return true;
}

bool ApplicationManager::OnInitialize() {
  ApplicationT::OnInitialize();
  engine::Log::Info("ApplicationManager Initialize ...");
  auto& quality = engine::QualitySettings::Current();
  // A FrameRateTuner that starts after this replaces the level with 0 in its own Start.
  quality.SetLevel(kQualityLevel, /*apply_expensive_changes=*/true);
  engine::Log::Info("[QualityLevel] : {}", quality.levelName());
  return true;
}

}  // namespace pqutil
