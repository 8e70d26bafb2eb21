// What a declared key's rule (engine/prefs/pref_key_rules.h) makes of one value: it fits, it is
// of another kind, or it is out of range and what the key holds instead. The preference store
// asks it of every stored value it reads and of every value a caller sets.
#pragma once

#include <optional>
#include <string>

#include "engine/prefs/pref_key_rules.h"
#include "engine/prefs/prefs_database.h"

namespace engine::prefs_db {

struct RuleVerdict {
  enum class Outcome { Fits, WrongKind, OutOfRange };
  Outcome outcome = Outcome::Fits;
  // For OutOfRange: the value the key holds from now on, or nothing (the key becomes unset).
  std::optional<Value> repaired;
  // What the value is, in words for a log line ("a string", "-1", "a string of 20 bytes"); never
  // the text of a string, which may be a device token.
  std::string found;

  bool fits() const { return outcome == Outcome::Fits; }
};

RuleVerdict Judge(const PrefKeyRule& rule, const Value& value);

}  // namespace engine::prefs_db
