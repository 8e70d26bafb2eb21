/*
 * Takes each server address from its environment variable or the built-in default and keeps it in
 * a function-local static, so changing the variable after the first call has no effect.
 */
#include "game/records/game_globals.h"

#include <cstdlib>

#include "engine/core/log.h"

namespace Kavro {

std::string GameGlobals::ReadServerUrl(const char* variable, std::string_view fallback) {
  const char* value = std::getenv(variable);
  if (!value || !*value) return std::string(fallback);
  const std::string_view url(value);
  if (url.starts_with("https://") || url.starts_with("http://")) return std::string(url);
  engine::Log::Warning(
      "[GameGlobals] {}: expected an http:// or https:// URL, found \"{}\"; "
      "using {}",
      variable, url, fallback);
  return std::string(fallback);
}

const std::string& GameGlobals::server_url_development() {
  // Initialised once, even if threads arrive together.
  static const std::string url =
      ReadServerUrl(kServerUrlDevelopmentVariable, kDefaultServerUrlDevelopment);
  return url;
}

const std::string& GameGlobals::server_url_release() {
  static const std::string url = ReadServerUrl(kServerUrlReleaseVariable, kDefaultServerUrlRelease);
  return url;
}

}  // namespace Kavro
