/*
 * Answers questions about the build from macros fixed at compile time, with fallbacks when the
 * build defines none.
 */
#include "platform/core/build_settings.h"

#include <cstdio>

#ifndef KAVRO_VERSION
#define KAVRO_VERSION "0.0.0"
#endif
#ifndef KAVRO_PACKAGE_NAME
#define KAVRO_PACKAGE_NAME "org.kavro.game"
#endif

namespace pqutil {

std::string BuildSettings::version() {
  return KAVRO_VERSION;
}

std::string BuildSettings::identifier() {
  return KAVRO_PACKAGE_NAME;
}

int32_t BuildSettings::versionCode() {
  int major = 0, minor = 0, patch = 0;
  // Parts that fail to parse stay 0: "1.2.3" gives 10203, "1.2" gives 10200.
  std::sscanf(KAVRO_VERSION, "%d.%d.%d", &major, &minor, &patch);
  return major * 10000 + minor * 100 + patch;
}

bool BuildSettings::isDevelopmentBuild() {
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

}  // namespace pqutil
