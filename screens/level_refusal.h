// Before a screen moves the player to another level it asks the level gate (game/ports/
// level_gate.h). A refused level is not loaded: the reason, naming the file and the field, is
// logged under the screen's prefix and shown to the player in the message box, and the screen
// stays as it is, so the player can go on from there.
#pragma once

#include <string_view>

namespace Kavro {

// True when level `build_index` may be played; else tells the log and the player, and false.
bool MayPlayLevel(int build_index, std::string_view log_prefix);

}  // namespace Kavro
