/*
 * Builds the rules for declared keys and finds the one that governs a given key. The factories
 * fill in single rules; the constructor then splits the table into a map of whole keys and a list
 * of numbered prefixes, both holding positions in rules_. Find looks in the map before the list
 * and leaves checking the value to its caller.
 */
#include "engine/prefs/pref_key_rules.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

PrefKeyRule PrefKeyRule::Int(std::string key, std::int64_t min, std::int64_t max,
                             OutOfRange out_of_range) {
  PrefKeyRule rule;
  rule.key = std::move(key);
  rule.kind = PrefKind::Int;
  rule.min = min;
  rule.max = max;
  rule.out_of_range = out_of_range;
  return rule;
}

PrefKeyRule PrefKeyRule::Float(std::string key, float min, float max) {
  PrefKeyRule rule;
  rule.key = std::move(key);
  rule.kind = PrefKind::Float;
  rule.min_float = min;
  rule.max_float = max;
  return rule;
}

PrefKeyRule PrefKeyRule::Text(std::string key, std::int64_t max_bytes) {
  PrefKeyRule rule;
  rule.key = std::move(key);
  rule.kind = PrefKind::String;
  rule.max = max_bytes;
  rule.out_of_range = OutOfRange::Drop;
  return rule;
}

PrefKeyRule PrefKeyRule::Numbered() && {
  numbered = true;
  return std::move(*this);
}

std::string PrefKeyRule::Describe() const {
  switch (kind) {
    case PrefKind::Int:
      return fmt::format("an int from {} to {}", min, max);
    case PrefKind::Float:
      return fmt::format("a float from {} to {}", min_float, max_float);
    case PrefKind::String:
      return fmt::format("a string of at most {} bytes", max);
  }
  return "";
}

PrefKeyRules::PrefKeyRules(std::vector<PrefKeyRule> rules) : rules_(std::move(rules)) {
  for (std::size_t i = 0; i < rules_.size(); ++i) {
    // Of two rules for the same key the first wins: emplace keeps the entry already there, and the
    // stable sort leaves equal prefixes in table order.
    if (rules_[i].numbered)
      numbered_.push_back(i);
    else
      exact_.emplace(rules_[i].key, i);
  }
  // Longest first: of "Level" and "Level1", "Level12" belongs to the second.
  std::stable_sort(numbered_.begin(), numbered_.end(), [this](std::size_t a, std::size_t b) {
    return rules_[a].key.size() > rules_[b].key.size();
  });
}

// The result points into rules_, so it must not outlive this object.
const PrefKeyRule* PrefKeyRules::Find(std::string_view key) const {
  if (rules_.empty()) return nullptr;
  if (auto it = exact_.find(std::string(key)); it != exact_.end()) return &rules_[it->second];
  for (const std::size_t i : numbered_) {
    const std::string& prefix = rules_[i].key;
    if (!key.starts_with(prefix)) continue;
    const std::string_view number = key.substr(prefix.size());
    // Given prefixes "Level1" and "Level", the key "Level1" leaves nothing after the first, so the
    // loop goes on and "Level" takes it with number "1".
    if (number.empty() || number.size() > 9) continue;
    if (std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return &rules_[i];
  }
  return nullptr;
}

}  // namespace engine
