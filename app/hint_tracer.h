// HintTracer: plays a level through its hint, as a player would: taps play, taps the HUD's hint
// button, then follows the dotted path the hint draws with one finger. It reads only what is on
// screen (the dots of the level's SolutionScript), never the solution itself: the finger goes
// down on the first dot ahead, moves to the first dot ahead every frame (the drawing eats the
// dots behind the trace) and lifts once the drawing is gone.
#pragma once

#include "app/play_script.h"

namespace engine {
class InputModule;
}

namespace kavro_app {

// The frame on which the hint button is tapped, and the button's path.
inline constexpr int kHintTapFrame = 4;
inline constexpr const char* kHintButtonPath = "NEWCANVAS/Hud/PlayHud/HintButton";

class HintTracer {
 public:
  explicit HintTracer(engine::InputModule& input);
  // Throws ScriptError when the hint button is not on screen when it is due.
  void Feed(int frame);
  int strokes() const { return strokes_; }

 private:
  PlayScript taps_;
  ScriptPlayer player_;
  engine::InputModule& input_;
  bool down_ = false;
  engine::Vec2 last_;
  int strokes_ = 0;
};

}  // namespace kavro_app
