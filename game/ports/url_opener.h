// UrlOpener: opens a page in the system browser (the promotion panel, the store page). The desktop
// front end installs one; headless runs and tests get the logging one, which opens nothing.
#pragma once

#include <string>

namespace Kavro {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // False when nothing was opened.
  virtual bool Open(const std::string& url) = 0;
};

// No browser: the request is logged and nothing opens.
class LoggingUrlOpener final : public UrlOpener {
 public:
  bool Open(const std::string& url) override;
};

}  // namespace Kavro
