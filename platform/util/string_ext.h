// StringExt: short texts for large counts (coins, scores, ball numbers) on buttons and labels.
//
// ToSimple writes values up to 1000 (and every negative value) as plain integers. Larger values
// are divided by the largest unit they exceed and written with two decimals and the unit letter:
// k (thousand), m (million), b (billion), and for 64-bit values also t (10^12), q (10^15) and
// Q (10^18). A value only moves to a unit once it is above it, so 999999 is "1000.00k" and
// 1000000 is "1000.00k" too. The decimals are rounded half away from zero on the exact quotient
// (1005 gives "1.01k"), and the decimal point is always '.'.
#pragma once

#include <cstdint>
#include <string>

namespace pqutil::common {

class StringExt {
 public:
  static std::string ToSimple(int32_t value);
  static std::string ToSimple(uint32_t value);
  static std::string ToSimple(int64_t value);
};

}  // namespace pqutil::common
