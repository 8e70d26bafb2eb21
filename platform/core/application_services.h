// ApplicationServices: what the application manager asks of the session that runs it. The
// service singletons it makes at start-up (device profile, analytics, ads) and the analytics the
// game events go to belong to higher layers, which this layer may not include; the session
// implements this interface over its services and provides it through the engine:
//   engine.Provide<pqutil::ApplicationServices>(&services);
// A bare engine (a test or tool without a session) has none: nothing is made at start-up and
// game events are not sent. Main thread only.
#pragma once

#include <string>

#include "engine/core/fields.h"

namespace pqutil {

class ApplicationServices {
 public:
  virtual ~ApplicationServices() = default;

  // Makes the service singletons, in this order, each with relocate and keep set.
  virtual void CreateDeviceProfile(bool relocate, bool keep) = 0;
  virtual void CreateAnalytics(bool relocate, bool keep) = 0;
  virtual void CreateAds(bool relocate, bool keep) = 0;

  // Sends "game_" + `name` with `values`; false when no analytics takes it.
  virtual bool GameEvent(const std::string& name, const engine::Json& values) = 0;

  // The running engine's, or null.
  static ApplicationServices* Current();
};

}  // namespace pqutil
