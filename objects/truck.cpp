#include "objects/truck.h"

#include "engine/core/log.h"

namespace Kavro {

void TRUCk::Awake() {
  if (!instance) instance = this;
}

void TRUCk::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void TRUCk::StartBallCount() {
  if (ballCountStarted) return;
  ballCountStarted = true;
  engine::Log::Debug("[TRUCk] ball count started");
}

}  // namespace Kavro
