#include "game/server/nq_post_server.h"

#include <cstdlib>

#include "engine/core/log.h"

namespace Kavro {

NQPostServer::Settings& NQPostServer::settings() {
  // Mutable static: the setting is read from the environment, once per process and on request.
  static Settings s;
  return s;
}

void NQPostServer::Initialize() {
#ifndef NDEBUG
  settings().debug = true;
#else
  settings().debug = false;
#endif
  settings().secret.clear();
  settings().initialized = true;
  const char* value = std::getenv(kSecretVariable);
  if (value == nullptr || *value == '\0') return;
  if (!IsValidSecret(value)) {
    // The refused value stays out of the log: a near-miss may still be the real secret.
    engine::Log::Warning(
        "[NQPostServer] {} is not 32 lowercase hexadecimal characters; it is ignored and "
        "requests carry no secret",
        kSecretVariable);
    return;
  }
  settings().secret = value;
}

bool NQPostServer::IsValidSecret(std::string_view value) {
  if (value.size() != kSecretLength) return false;
  for (char c : value) {
    const bool digit = c >= '0' && c <= '9';
    const bool letter = c >= 'a' && c <= 'f';
    if (!digit && !letter) return false;
  }
  return true;
}

void NQPostServer::Post(const std::string& url, const WWWFormWithChecksum& /*form*/) {
  if (!settings().initialized) Initialize();
  // The parts would name the server script; with no traffic they are only dropped.
  [[maybe_unused]] const auto parts = SplitAddress(url);
}

std::vector<std::string> NQPostServer::SplitAddress(std::string_view url) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = url.find('/', start);
    if (slash == std::string_view::npos) {
      parts.emplace_back(url.substr(start));
      return parts;
    }
    parts.emplace_back(url.substr(start, slash - start));
    start = slash + 1;
  }
}

}  // namespace Kavro
