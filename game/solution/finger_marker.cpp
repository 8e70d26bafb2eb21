/*
 * Shows a state by switching children on and off by name, and scales the marker while it is
 * pressed.
 */
#include "game/solution/finger_marker.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace Kavro {

void FingerMarker::Awake() {
  // SetPressed derives both of its scales from this one, so repeated presses do not shrink the
  // marker further.
  restScale_ = transform().localScale();
  Play(kHidden);
}

void FingerMarker::Play(const std::string& name) {
  bool found = name == kHidden;
  for (auto& child : gameObject().children()) {
    if (!child || !child->live()) continue;
    const bool show = child->name() == name;
    found = found || show;
    child->SetActive(show);
  }
  // Only the first unknown name is logged, because warned_ is not reset.
  if (!found && !warned_) {
    engine::Log::Warning("FingerMarker: no animation state \"{}\"; the marker stays hidden", name);
    warned_ = true;
  }
  state_ = found ? name : kHidden;
}

void FingerMarker::SetPressed(bool pressed) {
  if (pressed == pressed_) return;
  pressed_ = pressed;
  transform().SetLocalScale(pressed ? restScale_ * kPressedScale : restScale_);
}

}  // namespace Kavro
