#include "platform/core/application_manager.h"

#include <array>

#include "engine/core/log.h"
#include "engine/core/quality_settings.h"

namespace pqutil {
namespace {

std::array<ApplicationManager::ServiceCreator, ApplicationManager::kServiceCount>& Creators() {
  // Mutable static: the makers of the application services, installed by the session.
  static std::array<ApplicationManager::ServiceCreator, ApplicationManager::kServiceCount> list;
  return list;
}

ApplicationManager::GameEventSink& Sink() {
  // Mutable static: where game events go, installed by the session.
  static ApplicationManager::GameEventSink sink;
  return sink;
}

}  // namespace

void ApplicationManager::SetServiceCreator(Service service, ServiceCreator creator) {
  const int slot = static_cast<int>(service);
  if (slot < 0 || slot >= kServiceCount) {
    engine::Log::Error("[ApplicationManager] SetServiceCreator: no service slot {}", slot);
    return;
  }
  Creators()[static_cast<size_t>(slot)] = std::move(creator);
}

void ApplicationManager::SetGameEventSink(GameEventSink sink) {
  Sink() = std::move(sink);
}

bool ApplicationManager::GameEvent(const std::string& name, const std::string& type, int value) {
  return GameCustomEvent(name, engine::Json{{"Type", type}, {"Value", value}});
}

bool ApplicationManager::GameCustomEvent(const std::string& name, const engine::Json& values) {
  // Copied first: a sink may replace itself while it runs.
  GameEventSink sink = Sink();
  return sink ? sink(name, values) : false;
}

bool ApplicationManager::OnPreInitialize() {
  ApplicationT::OnPreInitialize();
  // A copy, so a creator that registers further creators does not change the list under us.
  auto creators = Creators();
  for (auto& create : creators)
    if (create) create(/*relocate=*/true, /*keep=*/true);
  return true;
}

bool ApplicationManager::OnInitialize() {
  ApplicationT::OnInitialize();
  engine::Log::Info("ApplicationManager Initialize ...");
  auto& quality = engine::QualitySettings::Current();
  quality.SetLevel(kQualityLevel, /*apply_expensive_changes=*/true);
  engine::Log::Info("[QualityLevel] : {}", quality.levelName());
  return true;
}

}  // namespace pqutil
