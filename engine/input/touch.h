// Touch: one finger on the screen as this frame sees it.
#pragma once

#include "engine/core/math.h"

namespace engine {

// A finger's phase in one frame. Began and Ended/Canceled are each reported for exactly one frame;
// between them every frame is Moved (the finger's position changed since the last frame) or
// Stationary (it did not).
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

const char* TouchPhaseName(TouchPhase phase);

struct Touch {
  // Stable for as long as the finger stays down; the front end's finger ids, as fed.
  int fingerId = 0;
  // Screen pixels, (0, 0) at the bottom-left (as Camera's screen space).
  Vec2 position;
  // position minus the position reported last frame; zero on Began.
  Vec2 deltaPosition;
  // Unscaled seconds since the last frame.
  float deltaTime = 0;
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
