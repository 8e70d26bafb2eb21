#include "platform/util/string_ext.h"

#include <fmt/format.h>

#include <array>

namespace pqutil::common {

namespace {

struct Unit {
  int64_t size;
  char letter;
};

// Largest first, so the first unit the value exceeds is the one it is written in.
constexpr std::array<Unit, 6> kUnits{{{1'000'000'000'000'000'000, 'Q'},
                                      {1'000'000'000'000'000, 'q'},
                                      {1'000'000'000'000, 't'},
                                      {1'000'000'000, 'b'},
                                      {1'000'000, 'm'},
                                      {1'000, 'k'}}};

// `value` / `unit` with two decimals, in integers so that no float rounding moves a digit.
std::string InUnit(int64_t value, Unit unit) {
  int64_t whole = value / unit.size;
  int64_t rest = value % unit.size;
  int64_t cent = unit.size / 100;
  int64_t cents = rest / cent;
  if ((rest % cent) * 2 >= cent) ++cents;
  if (cents == 100) {
    ++whole;
    cents = 0;
  }
  return fmt::format("{}.{:02}{}", whole, cents, unit.letter);
}

// `largest` is the biggest unit the type's ToSimple knows.
std::string Simple(int64_t value, int64_t largest) {
  if (value <= 1000) return fmt::format("{}", value);
  for (const Unit& unit : kUnits) {
    if (unit.size > largest) continue;
    if (value > unit.size) return InUnit(value, unit);
  }
  return fmt::format("{}", value);
}

}  // namespace

std::string StringExt::ToSimple(int32_t value) {
  return Simple(value, 1'000'000'000);
}

std::string StringExt::ToSimple(uint32_t value) {
  return Simple(value, 1'000'000'000);
}

std::string StringExt::ToSimple(int64_t value) {
  return Simple(value, kUnits.front().size);
}

}  // namespace pqutil::common
