// GameGlobals: the game's static settings, fixed at start-up; nothing changes them afterwards.
//
// Everything is compiled in except the two server base URLs, which are deployment settings: each
// comes from its environment variable when that is set to an http or https URL, and otherwise is
// the built-in default below. They are read once, on first use, and then stay fixed for the run.
#pragma once

#include <string>
#include <string_view>

namespace Kavro {

struct GameGlobals {
  // File name of the local level database; also stored under the preference "db_version".
  static constexpr std::string_view local_db = "LocalDB006.db";
  // Columns and rows of a level record's soil map; also the divisors of the cell size.
  static constexpr int soilColumns = 5;
  static constexpr int soilRows = 10;
  // Soil cells per soil-map square, per axis.
  static constexpr int soilMultiple = 2;
  // Radius of the finger's digging cutter, world units.
  static constexpr float cutRadius = 3.0f;
  // Strength of a bomb's blast impulse and of the tilt push on balls and obstacles.
  static constexpr float bombForce = 300.0f;
  static constexpr float tiltForce = 200.0f;
  // Hint solutions a new player owns; the default of the "solutions" preference.
  static constexpr int solutionsFromStart = 3;
  // Date stamp of the packaged database, written to the preference "last_login".
  static constexpr std::string_view streaming_db_date = "2019-06-12 15:30:00";
  // Seconds after which the puzzle screen bounces its skip button.
  static constexpr float popSkip = 15.0f;

  // Base URL of the development server: $KAVRO_SERVER_URL_DEVELOPMENT, else the default.
  static const std::string& server_url_development();
  // Base URL of the release server: $KAVRO_SERVER_URL_RELEASE, else the default.
  static const std::string& server_url_release();

  static constexpr std::string_view kDefaultServerUrlDevelopment = "https://dev.kavro.invalid/";
  static constexpr std::string_view kDefaultServerUrlRelease = "https://api.kavro.invalid/";
  static constexpr const char* kServerUrlDevelopmentVariable = "KAVRO_SERVER_URL_DEVELOPMENT";
  static constexpr const char* kServerUrlReleaseVariable = "KAVRO_SERVER_URL_RELEASE";

  // The value of environment variable `variable` when it is an http:// or https:// URL; the
  // fallback when it is unset or empty, and, with a logged warning naming the variable, when it
  // holds anything else. Not cached: the accessors above call it once each.
  static std::string ReadServerUrl(const char* variable, std::string_view fallback);
};

}  // namespace Kavro
