/*
 * Judges a value in two steps: its kind must equal the rule's, then its content must lie within
 * the rule's limits for that kind. The verdict is built only from the two arguments, so nothing is
 * stored or changed here, and the caller decides what to do with the replacement it may carry.
 */
#include "engine/prefs/rule_verdict.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace engine::prefs_db {
namespace {

const char* KindName(PrefKind kind) {
  switch (kind) {
    case PrefKind::Int:
      return "int";
    case PrefKind::Float:
      return "float";
    case PrefKind::String:
      return "string";
  }
  return "";
}

RuleVerdict OutOfRange(std::string found, std::optional<Value> repaired) {
  RuleVerdict verdict;
  verdict.outcome = RuleVerdict::Outcome::OutOfRange;
  verdict.found = std::move(found);
  verdict.repaired = std::move(repaired);
  return verdict;
}

}  // namespace

RuleVerdict Judge(const PrefKeyRule& rule, const Value& value) {
  // The kind is settled before any limit is read, because `integer` holds a plain number for an
  // int but a bit pattern for a float.
  if (value.kind != KindName(rule.kind)) {
    RuleVerdict verdict;
    verdict.outcome = RuleVerdict::Outcome::WrongKind;
    verdict.found = value.kind == "int" ? "an int" : "a " + value.kind;
    return verdict;
  }
  const bool clamp = rule.out_of_range == PrefKeyRule::OutOfRange::Clamp;
  switch (rule.kind) {
    case PrefKind::Int: {
      if (value.integer >= rule.min && value.integer <= rule.max) return {};
      if (!clamp) return OutOfRange(std::to_string(value.integer), std::nullopt);
      Value nearest = value;
      // With limits 0 to 10, a stored -1 becomes 0 and 12 becomes 10; the copy keeps the other
      // members of the value.
      nearest.integer = std::clamp(value.integer, rule.min, rule.max);
      return OutOfRange(std::to_string(value.integer), nearest);
    }
    case PrefKind::Float: {
      const float f = std::bit_cast<float>(static_cast<std::uint32_t>(value.integer));
      // NaN fails both comparisons, so it falls through to the out-of-range path.
      if (f >= rule.min_float && f <= rule.max_float) return {};
      const std::string found = fmt::format("{}", f);
      // Clamping NaN would return NaN again, so it gets no replacement even under a clamping rule.
      if (!clamp || std::isnan(f)) return OutOfRange(found, std::nullopt);
      Value nearest = value;
      nearest.integer = std::bit_cast<std::uint32_t>(std::clamp(f, rule.min_float, rule.max_float));
      return OutOfRange(found, nearest);
    }
    case PrefKind::String:
      // Only `max` applies, counted in bytes rather than characters. A longer string is never cut
      // short, whatever the rule says about clamping.
      if (static_cast<std::int64_t>(value.text.size()) <= rule.max) return {};
      return OutOfRange(fmt::format("a string of {} bytes", value.text.size()), std::nullopt);
  }
  return {};
}

}  // namespace engine::prefs_db
