// Haptics: the vibration motor, as the game asks for it. On the desktop there is none: the
// default does nothing but count, so tests can see that a light impact was asked for. A front end
// with a motor installs its own handler.
#pragma once

#include <functional>

namespace engine {

class Haptics {
 public:
  static void LightImpact();
  static int lightImpactCount();
  static void ResetCount();
  // Called on every light impact (after counting); null for none.
  static void SetLightImpactHandler(std::function<void()> handler);
};

}  // namespace engine
