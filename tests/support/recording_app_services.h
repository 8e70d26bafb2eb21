// Application services for tests: notes what the application manager asked to make and hands
// game events to a callback (none: events are not sent). Provide it to the engine under test:
//   eng.Provide<pqutil::ApplicationServices>(&services);
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/application_services.h"

namespace testing_support {

class RecordingAppServices final : public pqutil::ApplicationServices {
 public:
  // Called for each service made, with "device", "analytics" or "ads".
  std::function<void(const std::string& which, bool relocate, bool keep)> onCreate;
  std::function<bool(const std::string& name, const engine::Json& values)> onEvent;

  void CreateDeviceProfile(bool relocate, bool keep) override { Made("device", relocate, keep); }
  void CreateAnalytics(bool relocate, bool keep) override { Made("analytics", relocate, keep); }
  void CreateAds(bool relocate, bool keep) override { Made("ads", relocate, keep); }
  bool GameEvent(const std::string& name, const engine::Json& values) override {
    // Copied first: a callback may replace itself while it runs.
    auto call = onEvent;
    return call ? call(name, values) : false;
  }

 private:
  void Made(const std::string& which, bool relocate, bool keep) {
    if (onCreate) onCreate(which, relocate, keep);
  }
};

}  // namespace testing_support
