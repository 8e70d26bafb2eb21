// LevelGate: whether a level may be played, asked before anything moves the player to it. The
// game session installs the level validator's audit (app/level_verdicts.h); a screen that would
// load a level asks first, so a level the audit refuses is never loaded, no coins are paid for
// reaching it and the stored progress never points at it. Without an installed gate (a bare
// engine in a test or tool) every level may be played. Main thread only.
#pragma once

#include <string>

#include "engine/core/result.h"

namespace Kavro {

class LevelGate {
 public:
  virtual ~LevelGate() = default;
  // "" when level `build_index` may be played; else why not, naming the file and the field
  // ("Level05.json: GameManager.Rowno: ...").
  virtual std::string Problem(int build_index) = 0;

  // Whether level `build_index` may be played (always, when no gate is installed); a refusal
  // carries the reason.
  static engine::Status Playable(int build_index);
  // Null uninstalls.
  static void Set(LevelGate* gate);
};

}  // namespace Kavro
