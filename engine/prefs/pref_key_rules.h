// Declared preference keys: for each key a game keeps, the kind of value it holds and the values
// it may hold. The game hands its table to PlayerPrefs::Declare once, before it opens the store;
// from then on the store itself keeps every declared key inside its rule:
//   - a stored value of another kind (text or a float where an int is declared, say) reads as the
//     caller's default with one log line, and the row goes to "set_aside_values" when the key is
//     next written, as a row whose value does not fit its own kind does;
//   - a stored value outside the range is logged once and repaired on the spot: Clamp rules
//     write the nearest value in range, Drop rules set the row aside and delete it (the key then
//     reads as unset, and the caller's own default or fallback decides), in one transaction;
//   - a Set of another kind or outside the range is refused with a log line: nothing changes.
// Keys no rule names are kept as they come. Floats that are NaN, and strings longer than their
// rule allows, are always dropped: no nearest value means anything there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

enum class PrefKind { Int, Float, String };

struct PrefKeyRule {
  enum class OutOfRange { Clamp, Drop };

  std::string key;        // the whole key, or with `numbered` the text before the item number
  bool numbered = false;  // `key` then a decimal item number: "BallState" covers "BallState12"
  PrefKind kind = PrefKind::Int;
  std::int64_t min = 0;  // ints: the smallest value kept
  std::int64_t max = 0;  // ints: the largest; strings: the most bytes
  float min_float = 0, max_float = 0;
  OutOfRange out_of_range = OutOfRange::Clamp;

  static PrefKeyRule Int(std::string key, std::int64_t min, std::int64_t max,
                         OutOfRange out_of_range = OutOfRange::Clamp);
  static PrefKeyRule Float(std::string key, float min, float max);
  static PrefKeyRule Text(std::string key, std::int64_t max_bytes);
  // The same rule for every "<key><number>".
  PrefKeyRule Numbered() &&;

  // "an int from 0 to 1", "a float from 0 to 1", "a string of at most 64 bytes".
  std::string Describe() const;
};

class PrefKeyRules {
 public:
  PrefKeyRules() = default;
  explicit PrefKeyRules(std::vector<PrefKeyRule> rules);

  // The rule for `key`: an exact key first, then the longest numbered prefix whose rest is an
  // item number (1 to 9 digits). Null for a key no rule names.
  const PrefKeyRule* Find(std::string_view key) const;
  bool empty() const { return rules_.empty(); }
  const std::vector<PrefKeyRule>& rules() const { return rules_; }

 private:
  std::vector<PrefKeyRule> rules_;
  std::unordered_map<std::string, std::size_t> exact_;
  std::vector<std::size_t> numbered_;  // longest prefix first
};

}  // namespace engine
