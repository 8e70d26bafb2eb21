// Portal: a portal of the sand-ball run. A sand ball that stays in its trigger area is moved to
// `outport`. Scene field: "outport" (the exit point).
#pragma once

#include "engine/core/game_object.h"

namespace Kavro {

class Portal : public engine::Component {
  KAVRO_COMPONENT(Portal)
 public:
  engine::Ref<engine::GameObject> outport;

  void Fields(engine::FieldIO& io) override { io("outport", outport); }
  void OnTriggerStay2D(engine::Collider2D& other) override;
};

}  // namespace Kavro
