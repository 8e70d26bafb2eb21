#include "platform/core/system_util.h"

#include <sys/utsname.h>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "platform/core/build_settings.h"

namespace pqutil {

std::string SystemInfo::MachineModel() {
  utsname u{};
  if (uname(&u) != 0) return "unknown";
  return fmt::format("{} {} {}", u.machine, u.sysname, u.release);
}

bool SystemInfo::OnInitialize() {
  SingletonManager::OnInitialize();
  engine::Log::Info("[SystemUtil] Initialize starting ...");
  buildModel_ = MachineModel();
  packageName_ = BuildSettings::identifier();
  packageVersion_ = BuildSettings::version();
  packageBundleCode_ = BuildSettings::versionCode();
  sdkLevel_ = 0;
  engine::Log::Info("[SystemUtil] Android (Info):({}) version : {}, bundle : {:04}, SDK : {}",
                    packageName_, packageVersion_, packageBundleCode_, sdkLevel_);
  engine::Log::Info("[SystemUtil] Initialize ending ...");
  return true;
}

}  // namespace pqutil
