// CanvasGroup: settings for an object and everything under it. alpha multiplies the drawn colour
// of every graphic below (groups nest by multiplying); interactable off stops buttons below from
// clicking; blocksRaycasts off makes the graphics below invisible to hit testing, so touches go
// through them to the soil.
//
// Scene fields: "alpha", "interactable", "blocksRaycasts".
#pragma once

#include "engine/core/component.h"

namespace engine {

class CanvasGroup : public Component {
  KAVRO_COMPONENT(CanvasGroup)
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  void Fields(FieldIO& io) override {
    io("alpha", alpha)("interactable", interactable)("blocksRaycasts", blocksRaycasts);
  }
};

}  // namespace engine
