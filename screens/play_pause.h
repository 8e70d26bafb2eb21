// PlayPause: the pause of the play screen. The top bar's pause button and the back key (Esc on
// the desktop) open the pause panel ("Pause": resume, restart, home); the top bar's restart button
// and the panel's restart restart the level; home opens the home scene (the choice between the
// sand-ball levels and the puzzle), or the level grid in a build without one.
//
// While the pause panel, the settings, the shop or the level grid is open the game's clock
// stands (time scale 0): no physics step runs, the balls, the truck and every timer of the level
// stop where they are, and the interface, which runs on unscaled time, goes on. Closing the last
// of them lets the clock run again. Only a clock this screen stopped is restarted, so a scale set
// elsewhere is left alone.
#pragma once

#include <functional>

#include "engine/core/game_object.h"

namespace Kavro {

class PlayPause {
 public:
  // Finds the panels and buttons in the mounted screen content `hud` and wires them; `restart`
  // restarts the level, `close_shop` closes the shop.
  void Bind(engine::Transform& hud, std::function<void()> restart,
            std::function<void()> close_shop);
  // Once a frame: stands the clock while anything modal is open.
  void Update();

  void Pause();
  void Resume();
  // The back key: closes the pause panel or whatever else is open, or else pauses play.
  void Back();
  // Whether the clock stands because of this screen.
  bool clockStopped() const { return stopped_; }
  bool panelOpen() const;

 private:
  bool Open(const engine::Ref<engine::GameObject>& o) const;
  bool AnyModalOpen() const;

  engine::Ref<engine::GameObject> panel_, settings_, shop_tabs_, level_grid_, level_ui_, fade_;
  engine::Ref<engine::GameObject> win_, lose_;
  std::function<void()> restart_, close_shop_;
  bool stopped_ = false;
};

}  // namespace Kavro
