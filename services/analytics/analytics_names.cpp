/*
 * Each check returns a message for the first rule broken and an empty string when none is, so
 * callers test the result with empty().
 */
#include "services/analytics/analytics_names.h"

#include <cctype>

namespace Kavro::analytics_names {

std::string NameProblem(const std::string& name) {
  if (name.empty() || name.size() > kMaxNameLength)
    return "'" + name + "' must be 1 to 40 characters long";
  // The length test has to come first, since name[0] needs a character. The cast keeps bytes above
  // 127 from reaching isalpha as negative values, which is undefined.
  if (!std::isalpha(static_cast<unsigned char>(name[0])))
    return "'" + name + "' must start with a letter";
  for (const char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
      return "'" + name + "' may hold only letters, digits and underscores";
  return "";
}

std::string EventProblem(const std::string& name, const AnalyticsParams& params) {
  if (std::string p = NameProblem(name); !p.empty()) return "event name " + p;
  if (params.size() > kMaxParams)
    return "event '" + name + "' has " + std::to_string(params.size()) +
           " parameters, at most 25 are sent";
  for (const auto& [key, value] : params)
    if (std::string p = NameProblem(key); !p.empty())
      return "event '" + name + "': parameter name " + p;
  return "";
}

std::string ClipText(const std::string& text) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // A byte that does not continue a code point starts the next character.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      // With 101 two-byte characters the last one starts at byte 200, so the first 200 bytes are
      // returned; exactly 100 characters pass uncut.
      if (chars == kMaxTextLength) return text.substr(0, i);
      ++chars;
    }
  }
  return text;
}

}  // namespace Kavro::analytics_names
