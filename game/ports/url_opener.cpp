/*
 * Logs the request and returns false, so callers learn nothing was opened.
 */
#include "game/ports/url_opener.h"

#include "engine/core/log.h"

namespace Kavro {

bool LoggingUrlOpener::Open(const std::string& url) {
  engine::Log::Info("[UrlOpener] no browser here; not opened: {}", url);
  return false;
}

}  // namespace Kavro
