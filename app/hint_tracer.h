// HintTracer: plays a level through its hint, as a player would: taps play, taps the HUD's hint
// button, then follows the path the hint draws with one finger. It reads only what is on screen
// (the level's SolutionScript), never the solution itself: the finger goes down on the start
// marker, slides along the drawn line towards the next recorded point at kFingerStep world units
// a frame (the drawing moves on behind the trace) and lifts once the drawing is gone.
//
// It keeps to the line rather than heading straight for the next dot: dots stand 2 to 3 units
// apart and skip the corners, so on a sharp bend a finger aiming at the dot past it ends more
// than the trace's reach from the next recorded point, and the trace (rightly) digs nothing.
#pragma once

#include "app/play_script.h"

namespace engine {
class InputModule;
}

namespace kavro_app {

// The frame on which the hint button is tapped, and the button's path.
inline constexpr int kHintTapFrame = 4;
inline constexpr const char* kHintButtonPath = "NEWCANVAS/Hud/PlayHud/HintButton";
// How far the finger moves in one frame, world units: well inside the trace's reach of 3.
inline constexpr float kFingerStep = 0.8f;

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
  engine::Vec2 finger_;  // world position
  int strokes_ = 0;
};

}  // namespace kavro_app
