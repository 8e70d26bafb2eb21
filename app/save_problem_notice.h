// Tells the player when progress cannot be saved: after each frame it looks at the preference
// store's status and, when saving has started failing (or the save was found read-only), shows
// the reason in the game's message box once per distinct reason. Runs on the frame's thread, so
// the interface is only touched there, whichever thread's write failed.
#pragma once

#include <string>

namespace kavro_app {

class SaveProblemNotice {
 public:
  void AfterFrame();

 private:
  std::string shown_;  // the reason last shown; cleared once saving works again
};

}  // namespace kavro_app
