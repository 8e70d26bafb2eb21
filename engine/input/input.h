// Input: what behaviours read each frame — the touches and the pointer of the current engine's
// InputModule (input_module.h). With no module attached every query reads as "nothing pressed",
// so game code runs unchanged in tests that feed no input.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/input/input_module.h"
#include "engine/input/touch.h"

namespace engine {

class Input {
 public:
  static int touchCount();
  // Touch i of this frame, 0 <= i < touchCount(); any other index logs an error and reads as a
  // Canceled touch with finger id -1.
  static Touch GetTouch(int index);
  static std::vector<Touch> touches();

  // Screen pixels, z 0.
  static Vec3 mousePosition();
  // Held this frame / pressed this frame / released this frame. Button 0 is the primary button.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool on);

  // Whether the finger `pointer_id` (or the pointer, kPointerId) is over a user-interface element,
  // as the UI layer's hook answers it; false without a hook.
  static bool IsPointerOverUI(int pointer_id = kPointerId);
  static void SetPointerOverUIHook(PointerOverUIHook hook);
};

}  // namespace engine
