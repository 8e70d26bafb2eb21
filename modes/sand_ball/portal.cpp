/*
 * Moves a sand ball to the exit on every trigger-stay callback, through its rigidbody when it has
 * one and otherwise through its transform.
 */
#include "modes/sand_ball/portal.h"

#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/level/level_sounds.h"

namespace Kavro {

using engine::Vec3;

void Portal::OnTriggerStay2D(engine::Collider2D& other) {
  if (!other.CompareTag("SANDBALL") || !outport) return;
  const Vec3 exit = outport->transform().position();
  level_sounds::Play(level_sounds::kPortal, exit);
  if (auto* body = other.attachedRigidbody()) {
    body->SetPosition(exit.xy());
  } else {
    // Only x and y come from the exit; the ball keeps its own depth.
    Vec3 p = other.transform().position();
    other.transform().SetPosition(Vec3{exit.x, exit.y, p.z});
  }
  engine::Log::Debug("ddd");
}

}  // namespace Kavro
