/*
 * Finds the running scene's rules behaviour and writes an audit's piece counts as text.
 */
#include "game/mode/mode_rules.h"

#include <fmt/format.h>

#include "engine/core/engine.h"

namespace Kavro {

ModeRules* ModeRules::InScene() {
  engine::Engine* eng = engine::Engine::Current();
  return eng ? eng->FindObjectOfType<ModeRules>() : nullptr;
}

std::string LevelReport::PiecesText() const {
  std::string out;
  for (const auto& [kind, n] : pieces) {
    // Kinds counted 0 are left out, so a map of zeros gives "-" too.
    if (n == 0) continue;
    if (!out.empty()) out += ", ";
    out += n == 1 ? kind : fmt::format("{} x{}", kind, n);
  }
  return out.empty() ? "-" : out;
}

}  // namespace Kavro
