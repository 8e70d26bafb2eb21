// ApplicationManager: the application singleton. The play HUD and the ad test screen make it with
// ApplicationManager::SingletonAndCreate(/*relocate=*/false, /*keep=*/true), so it lives under
// the kept holder for the whole process.
//
// Pre-initialisation makes the service singletons, each with relocate and keep set, in the order
// device profile, analytics, ads. Those services belong to higher layers, which this layer may not
// include, so each layer hands in its creator once at start-up (before the first scene loads):
//   ApplicationManager::SetServiceCreator(ApplicationManager::Service::Analytics,
//       [](bool relocate, bool keep) { AnalyticsUtil::SingletonAndCreate(relocate, keep); });
// A slot nobody filled is skipped. Initialisation then selects the start-up render quality
// (engine::QualitySettings).
//
// Game events: GameEvent(name, type[, value]) sends "game_" + name with {"Type", "Value"} through
// the sink the analytics layer hands in with SetGameEventSink; without one (or when the sink
// finds no analytics) the call returns false and nothing is sent. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/core/fields.h"
#include "platform/core/singleton_manager.h"

namespace pqutil {

// The base of application singletons.
template <class T>
class ApplicationT : public SingletonManager<T> {
 protected:
  ApplicationT() = default;
};

class ApplicationManager : public ApplicationT<ApplicationManager> {
  KAVRO_COMPONENT(ApplicationManager)

 public:
  // The service singletons pre-initialisation makes, in this order.
  enum class Service { DeviceProfile, Analytics, Ads };
  static constexpr int kServiceCount = 3;
  using ServiceCreator = std::function<void(bool relocate, bool keep)>;
  // Replaces the creator of a slot; an empty function clears it.
  static void SetServiceCreator(Service service, ServiceCreator creator);

  // Receives (name without the "game_" prefix, values); returns whether the event was sent.
  using GameEventSink = std::function<bool(const std::string& name, const engine::Json& values)>;
  // Replaces the sink; an empty function removes it.
  static void SetGameEventSink(GameEventSink sink);

  // GameCustomEvent(name, {"Type": type, "Value": value}).
  static bool GameEvent(const std::string& name, const std::string& type, int value = 1);
  // False when no analytics takes the event; else the event goes to the providers and true.
  static bool GameCustomEvent(const std::string& name, const engine::Json& values);

  bool OnPreInitialize() override;
  bool OnInitialize() override;

  // The start-up render quality.
  static constexpr int kQualityLevel = 3;
};

}  // namespace pqutil
