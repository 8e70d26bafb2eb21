// Time texts of the analytics bookkeeping, in local time: "yyyy-MM-dd HH:mm:ss:ffff" (the
// stored first start, to the ten-thousandth of a second) and "yyyy-MM-dd".
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace Kavro::analytics_time {

using WallTime = std::chrono::system_clock::time_point;

std::string LongText(WallTime t);
std::string DayText(WallTime t);
// The moment a LongText (or its form without the fraction) stands for; nothing otherwise.
std::optional<WallTime> ParseLong(const std::string& text);
// Local day of the month and UTC minute of the hour.
int LocalDayOfMonth(WallTime t);
int UtcMinute(WallTime t);
int64_t UnixMillis(WallTime t);

}  // namespace Kavro::analytics_time
