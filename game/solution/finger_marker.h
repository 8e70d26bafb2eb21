// FingerMarker: the marker that follows the finger while digging or tracing a hint, in the look
// the admin setting chooses (TutHand). Its animation states are its children: "hand",
// "pickaxe" and "shovel" each show the child of that name; "Hidden" shows none. "Pressed" (set
// while a cut removes soil) presses the marker down a little, so a dig that bites is seen.
//
// The state's name is data (the setting's name is the state's), so an unknown name hides the
// marker and is logged once.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Kavro {

class FingerMarker : public engine::Component {
  KAVRO_COMPONENT(FingerMarker)
 public:
  static constexpr const char* kHidden = "Hidden";
  // Scale of the marker while "Pressed".
  static constexpr float kPressedScale = 0.8f;

  void Awake() override;
  // Plays the animation state `name` ("Hidden", "hand", "pickaxe", "shovel").
  void Play(const std::string& name);
  void SetPressed(bool pressed);

  const std::string& state() const { return state_; }
  bool pressed() const { return pressed_; }

 private:
  std::string state_ = kHidden;
  bool pressed_ = false;
  bool warned_ = false;
  engine::Vec3 restScale_{1, 1, 1};
};

}  // namespace Kavro
