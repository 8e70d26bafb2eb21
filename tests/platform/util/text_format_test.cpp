// Short number texts (StringExt) and countdown texts (IntExtensions) at their boundaries.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "platform/util/int_extensions.h"
#include "platform/util/string_ext.h"

using pqutil::common::IntExtensions;
using pqutil::common::StringExt;

namespace {

// Pins the texts that players read for large numbers and remaining time, with tables of values
// placed on both sides of the points where the format changes. ToSimple picks a unit by size and
// then rounds to two places; ToTimeLeft switches from a clock text to the date that ShortDate
// gives for the end moment.
TEST(StringExtTest, ToSimpleOfThirtyTwoBitValues) {
  struct Case {
    int32_t value;
    const char* text;
  };
  // A unit starts just above its limit, so 1000 stays plain and 1000000 is still 1000.00k. The
  // unit is chosen before rounding, which is why 999995 reads 1000.00k and not 1.00m. Halves round
  // up: 1005 gives 1.01k, although the nearest double to 1.005 lies slightly below it.
  const Case cases[] = {
      {0, "0"},
      {-5, "-5"},
      {INT_MIN, "-2147483648"},
      {1000, "1000"},
      {1001, "1.00k"},
      {1500, "1.50k"},
      {1005, "1.01k"},
      {999995, "1000.00k"},
      {999999, "1000.00k"},
      {1000000, "1000.00k"},
      {1000001, "1.00m"},
      {1234567, "1.23m"},
      {1999999, "2.00m"},
      {1000000001, "1.00b"},
      {INT_MAX, "2.15b"},
  };
  for (const Case& c : cases) EXPECT_EQ(StringExt::ToSimple(c.value), c.text) << c.value;
  // Needs an unsigned path: read as a signed 32-bit value, UINT32_MAX would be -1.
  EXPECT_EQ(StringExt::ToSimple(UINT32_MAX), "4.29b");
  EXPECT_EQ(StringExt::ToSimple(uint32_t{1000}), "1000");
}

TEST(StringExtTest, ToSimpleOfSixtyFourBitValuesGoesOnToLargerUnits) {
  struct Case {
    int64_t value;
    const char* text;
  };
  const Case cases[] = {
      {1'000'000'000'000, "1000.00b"},
      {1'000'000'000'001, "1.00t"},
      {1'500'000'000'000'000, "1.50q"},
      {2'000'000'000'000'000'001, "2.00Q"},
      {INT64_MAX, "9.22Q"},
      {INT64_MIN, "-9223372036854775808"},
      {int64_t{1500}, "1.50k"},
  };
  for (const Case& c : cases) EXPECT_EQ(StringExt::ToSimple(c.value), c.text) << c.value;
}

TEST(IntExtensionsTest, ToTimeLeftWritesTwoPlacePartsUpToSeventyFourHours) {
  const std::time_t now = 1'700'000'000;
  struct Case {
    int seconds;
    const char* text;
  };
  // Hours do not roll over into days: 266399 is 74 * 3600 - 1 and still reads 73:59:59.
  const Case cases[] = {{0, "00:00:00"},    {59, "00:00:59"},    {60, "00:01:00"},
                        {3725, "01:02:05"}, {36000, "10:00:00"}, {266399, "73:59:59"}};
  for (const Case& c : cases) EXPECT_EQ(IntExtensions::ToTimeLeft(c.seconds, now), c.text);
  EXPECT_EQ(IntExtensions::ToTimeLeft(3725), "01:02:05") << "the clock only matters for dates";
}

TEST(IntExtensionsTest, ToTimeLeftGivesTheDateOfTheEndFromSeventyFourHours) {
  const std::time_t now = 1'700'000'000;
  // The last case ends at 1700000000 + 2147483647 = 3847483647, past the signed 32-bit range, so
  // the sum has to be made in a wider time_t.
  for (int seconds : {266400, 1'000'000, INT_MAX}) {
    const std::string text = IntExtensions::ToTimeLeft(seconds, now);
    EXPECT_EQ(text, IntExtensions::ShortDate(now + seconds)) << seconds;
    EXPECT_FALSE(text.empty()) << seconds;
    EXPECT_EQ(text.find(':'), std::string::npos) << text;
  }
  // Dates three days apart must differ; without this check a constant text would satisfy the loop
  // above.
  EXPECT_NE(IntExtensions::ShortDate(now), IntExtensions::ShortDate(now + 3 * 86400));
}

TEST(IntExtensionsTest, TimeThatHasRunOutReadsZero) {
  // INT_MIN has no positive int counterpart, so negative input has to be caught by comparison, not
  // by negating it.
  for (int seconds : {-1, -5, -3725, INT_MIN})
    EXPECT_EQ(IntExtensions::ToTimeLeft(seconds, 0), "00:00:00") << seconds;
}

TEST(IntExtensionsTest, TwoPlacesPadsSingleDigits) {
  EXPECT_EQ(IntExtensions::TwoPlaces(0), "00");
  EXPECT_EQ(IntExtensions::TwoPlaces(9), "09");
  EXPECT_EQ(IntExtensions::TwoPlaces(10), "10");
  // Two places are a minimum width, and longer numbers are not cut.
  EXPECT_EQ(IntExtensions::TwoPlaces(123), "123");
}

}  // namespace
