// SystemInfo (data name "SystemUtil"): this machine's facts, read once when the application
// manager makes the singleton: the device model (the machine and its operating system), the
// game's package name, version and version code from the build, and the platform API level (0
// off Android). Analytics report the version values. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/singleton_manager.h"

namespace pqutil {

class SystemInfo : public SingletonManager<SystemInfo> {
  KAVRO_COMPONENT(SystemInfo)
 public:
  bool OnInitialize() override;

  const std::string& BUILD_MODEL() const { return buildModel_; }
  const std::string& packageName() const { return packageName_; }
  const std::string& packageVersion() const { return packageVersion_; }
  int32_t packageBundleCode() const { return packageBundleCode_; }
  int32_t SDK_LEVEL() const { return sdkLevel_; }

  // "<machine> <system> <release>" of the running kernel, e.g. "x86_64 Linux 6.1.0-18-amd64".
  static std::string MachineModel();

 private:
  std::string buildModel_, packageName_, packageVersion_;
  int32_t packageBundleCode_ = 0, sdkLevel_ = 0;
};

}  // namespace pqutil
