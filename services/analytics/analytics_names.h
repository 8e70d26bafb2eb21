// The naming rules analytics services share: an event or parameter name is 1 to 40 letters,
// digits or underscores and starts with a letter; an event carries at most 25 parameters; a text
// value is at most 100 characters (longer ones are cut at a character boundary).
#pragma once

#include <string>

#include "game/ports/analytics.h"

namespace Kavro::analytics_names {

inline constexpr size_t kMaxNameLength = 40;
inline constexpr size_t kMaxParams = 25;
inline constexpr size_t kMaxTextLength = 100;

// Why `name` is not a valid event or parameter name, or "" when it is one.
std::string NameProblem(const std::string& name);
// Why the event cannot be sent as it stands (its name, a parameter name, too many parameters),
// or "".
std::string EventProblem(const std::string& name, const AnalyticsParams& params);
// `text` cut to kMaxTextLength characters (UTF-8 code points), never inside one.
std::string ClipText(const std::string& text);

}  // namespace Kavro::analytics_names
