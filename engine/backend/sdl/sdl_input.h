// SdlInput: SDL mouse and touch events into the engine's InputModule.
//
// The mouse is finger 0 while its left button is held (down, moves, up) and is always the
// pointer. Touch fingers get the lowest free small id, kept while they stay down. SDL makes mouse
// events from touches and touches from the mouse on some systems; those copies are dropped here,
// so nothing is handled twice. Positions are mapped from window coordinates into the letterboxed
// view (bottom-left origin, view pixels); a press outside the view is ignored.
#pragma once

#include <SDL.h>

#include <map>

#include "engine/core/math.h"

namespace engine {

class InputModule;

// The largest rectangle of aspect w:h centred in a drawable of dw x dh pixels.
SDL_Rect LetterboxRect(int dw, int dh, int aspect_w, int aspect_h);

class SdlInput {
 public:
  explicit SdlInput(InputModule& input) : input_(input) {}

  // The view inside the drawable, and drawable pixels per window coordinate (high DPI).
  void SetView(const SDL_Rect& view, float pixels_per_point_x, float pixels_per_point_y,
               int window_w, int window_h);
  // True when the event was an input event (used or deliberately dropped).
  bool Handle(const SDL_Event& e);
  // View pixels (bottom-left origin) of a window point.
  Vec2 FromWindow(float x, float y) const;
  bool InView(Vec2 p) const;
  // Every finger and the button let go (focus lost, minimised).
  void CancelAll();

 private:
  int FreeFingerId() const;

  InputModule& input_;
  SDL_Rect view_{0, 0, 1, 1};
  float sx_ = 1, sy_ = 1;
  int window_w_ = 1, window_h_ = 1;
  bool mouse_down_ = false;
  int mouse_finger_ = -1;
  std::map<SDL_FingerID, int> fingers_;
};

}  // namespace engine
