#include "platform/util/int_extensions.h"

#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace pqutil::common {

namespace {

// The environment's locale, looked up once; an unknown LANG must not stop the game.
const std::locale& UserLocale() {
  static const std::locale locale = [] {
    try {
      return std::locale("");
    } catch (const std::runtime_error&) {
      return std::locale::classic();
    }
  }();
  return locale;
}

}  // namespace

std::string IntExtensions::ToTimeLeft(int secondsLeft) {
  return ToTimeLeft(secondsLeft, std::time(nullptr));
}

std::string IntExtensions::ToTimeLeft(int secondsLeft, std::time_t now) {
  if (secondsLeft > kLongestCountdown) return ShortDate(now + secondsLeft);
  // Negative parts would read "0-5"; time that has run out shows as zero.
  int s = secondsLeft < 0 ? 0 : secondsLeft;
  return TwoPlaces(s / 3600) + ":" + TwoPlaces(s / 60 % 60) + ":" + TwoPlaces(s % 60);
}

std::string IntExtensions::TwoPlaces(int value) {
  return value > 9 ? std::to_string(value) : "0" + std::to_string(value);
}

std::string IntExtensions::ShortDate(std::time_t when) {
  std::tm local{};
  if (!localtime_r(&when, &local)) return {};
  std::ostringstream out;
  out.imbue(UserLocale());
  out << std::put_time(&local, "%x");
  return out.str();
}

}  // namespace pqutil::common
