// ApplicationManager: the application singleton. The play HUD and the ad test screen make it with
// ApplicationManager::SingletonAndCreate(/*relocate=*/false, /*keep=*/true), so it lives under
// the kept holder for the whole process.
//
// Pre-initialisation makes the service singletons, each with relocate and keep set, in the order
// device profile, analytics, ads. Those services belong to higher layers, which this layer may not
// include: the session that runs the engine makes them through the ApplicationServices it provides
// (platform/core/application_services.h); without one nothing is made. Initialisation then
// selects the start-up render quality (engine::QualitySettings).
//
// Game events: GameEvent(name, type[, value]) sends "game_" + name with {"Type", "Value"} through
// the same services; without them (or when they find no analytics) the call returns false and
// nothing is sent. Main thread only.
#pragma once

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
