#include "services/analytics/social_events_provider.h"

#include <fmt/format.h>

namespace Kavro {

bool SocialEventsProvider::Initialize() {
  // The local SDK is ready at once, so its completion step runs here.
  if (!_initialized) {
    Send("startup", "activate_app", {});
    _initialized = true;
    OnInitialize();
  }
  return true;
}

bool SocialEventsProvider::OnInitialize() {
  // Built with fmt: GCC 12 reports a false out-of-bounds copy in the concatenation when this
  // file is compiled in a batch.
  LogEvent("LOG", "Message", fmt::format("Facebook SDK Version : {}", kSdkVersion));
  return BaseAnalyticsProvider::OnInitialize();
}

bool SocialEventsProvider::LogEvent(const std::string& name, const AnalyticsParams& params) {
  if (!_initialized) return false;
  if (IsLevelMap(params)) {
    const int result = ResultOf(params, -1);
    const int64_t success = result == 100                 ? 100
                            : result == 0                 ? 0
                            : result >= 1 && result <= 99 ? 1
                                                          : -1;
    Send("event", "fb_mobile_level_achieved",
         {{"fb_level", fmt::format("level_{:03}", LevelOf(params))}, {"fb_success", success}});
    return true;
  }
  Send("event", name, params);
  return true;
}

}  // namespace Kavro
