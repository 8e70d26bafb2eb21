// NQPostServer: the poster of checksummed requests to the level server.
//
// No request ever leaves the game: Post splits the address into its "/"-separated parts and
// drops them, and the form is not read. What is real is the shared secret the server's checksum
// would use. It is a deployment setting, never part of the game's files: the environment
// variable KAVRO_SERVER_SECRET, which must hold exactly 32 lowercase hexadecimal characters.
// Unset or empty leaves the secret empty; any other value is refused with a warning that names
// the variable but never shows what it held. The secret itself is never logged or displayed.
//
// Initialize runs on first use (Post) and may be called again to reread the setting.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/server/www_form_with_checksum.h"

namespace Kavro {

class NQPostServer {
 public:
  static constexpr const char* kSecretVariable = "KAVRO_SERVER_SECRET";
  static constexpr std::size_t kSecretLength = 32;

  // Shared secret of the request checksum; empty until a valid setting was read.
  static const std::string& secret() { return settings().secret; }
  // True in a debug build; set by Initialize.
  static bool debug() { return settings().debug; }

  // Reads the secret setting and the build kind. Safe to call again: the last read wins, and a
  // refused or absent setting clears an earlier secret.
  static void Initialize();
  static bool initialized() { return settings().initialized; }

  // Exactly 32 characters, each 0-9 or a-f.
  static bool IsValidSecret(std::string_view value);

  // Splits `url` at every "/" and discards the parts; sends nothing and leaves `form` unread.
  static void Post(const std::string& url, const WWWFormWithChecksum& form);

  // The parts Post splits an address into, empty parts included ("a//b" gives "a", "", "b");
  // an address without "/" is one part.
  static std::vector<std::string> SplitAddress(std::string_view url);

 private:
  struct Settings {
    std::string secret;
    bool debug = false;
    bool initialized = false;
  };
  static Settings& settings();
};

}  // namespace Kavro
