/*
 * Turns physics contacts, blasts, tilts and replay entries into sounds, pushes and poses for one
 * obstacle. Setup stores the record and index that later steps depend on: the type decides how
 * hard a blast pushes and whether replay applies, and the index picks out this obstacle's replay
 * entries. Pause, resume and blast notices arrive through OnMessage. Forces act on the cached
 * body, and steps that need a body do nothing without one.
 */
#include "modes/basket/obstacle_script.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/collision2d.h"
#include "game/level/level_sounds.h"
#include "game/records/game_globals.h"
#include "modes/basket/bomb_script.h"

namespace Kavro {

using engine::Vec2;
using engine::Vec3;

void ObstacleBehaviour::Awake() {
  body_ = gameObject().GetComponent<engine::Rigidbody2D>();
}

void ObstacleBehaviour::Setup(const Obstacle& record, int recordIndex) {
  obstacle = record;
  index = recordIndex;
  // Looks the body up again in case Setup runs before Awake has cached it.
  if (!body_) body_ = gameObject().GetComponent<engine::Rigidbody2D>();
  lastPos = transform().position();
}

// Contacts with other tags stay silent and leave lastVolume alone. Soil and sand use the click
// ending in "0", the harder surfaces the one ending in "2". A speed of 10 gives volume 0.2, and
// from 50 up it stays at 1.
void ObstacleBehaviour::OnCollisionEnter2D(const engine::Collision2D& collision) {
  const float r = collision.relativeVelocity.length();
  if (r < kSoundBelow) return;
  const bool soft = collision.CompareTag("soil") || collision.CompareTag("sand");
  const bool known = soft || collision.CompareTag("wood") || collision.CompareTag("wall") ||
                     collision.CompareTag("stone") || collision.CompareTag("OBSTACLE");
  if (!known) return;
  lastVolume = std::min(1.0f, r * kVolumePerSpeed);
  level_sounds::PlayContact(std::string(level_sounds::kBallClick) + (soft ? "0" : "2"),
                            transform().position(), lastVolume);
}

Vec2 ObstacleBehaviour::BlastImpulse(Vec2 at, Vec2 bombAt, float bombScale, ObstacleType type) {
  const Vec2 d = at - bombAt;
  const float len = d.length();
  // With scale 1, a distance of 3 gives k = 6 and a push of bombForce / 6, while a distance of 12
  // gives bombForce / 12. Within the 6 x scale radius the push therefore stops growing.
  float k = std::max(6.0f * bombScale, len);
  if (type == ObstacleType::Bomb) k *= 2;
  // At zero distance there is no direction to push in, and the division below would fail.
  if (k == 0 || len == 0) return {};
  return d * (GameGlobals::bombForce * bombScale / (len * k));
}

void ObstacleBehaviour::BombDidExplode(const BombLink& bomb) {
  if (&bomb.gameObject() == &gameObject() || !body_) return;
  if (body_->bodyType() != engine::RigidbodyType2D::Dynamic) return;
  body_->AddForce(BlastImpulse(transform().position().xy(), bomb.transform().position().xy(),
                               bomb.bombScale(), obstacle.type),
                  engine::ForceMode2D::Impulse);
}

void ObstacleBehaviour::DidTilt(Vec3 tilt) {
  if (body_) body_->AddForce(Vec2(tilt.x, 1.2f * tilt.y) * GameGlobals::tiltForce);
}

void ObstacleBehaviour::Pause() {
  // The paused check keeps a second Pause from overwriting the velocities saved by the first.
  if (!body_ || paused) return;
  savedVelocity = body_->velocity();
  savedAngularVelocity = body_->angularVelocity();
  paused = true;
}

void ObstacleBehaviour::Resume() {
  if (!body_ || !paused) return;
  paused = false;
}

void ObstacleBehaviour::Playback(const SolutionPlayback& entry) {
  if (!takesPartInPlayback() || entry.item != PlaybackItem::obstacle || entry.i != index) return;
  const Vec3 at = transform().position();
  const Vec2 to = entry.ToVector2();
  transform().SetPosition(Vec3(to, at.z));
  if (body_) {
    body_->SetPosition(to);
    body_->SetRotation(entry.ToEulerAngle().z);
  }
  // Taken after the first entry has been applied, so the distance below is measured from the first
  // replayed pose, not from where the level placed the obstacle.
  if (!startPosSet) {
    startPos = transform().position();
    startPosSet = true;
  }
  transform().SetEulerAngles(entry.ToEulerAngle());
  if (obstacle.type == ObstacleType::Bomb && Vec3::Distance(transform().position(), startPos) > 1)
    if (auto* bomb = gameObject().GetComponent<BombScript>()) bomb->StartBlink();
}

bool ObstacleBehaviour::OnMessage(std::string_view name, const engine::MessageArg& arg) {
  if (name == "Pause") {
    Pause();
  } else if (name == "Resume") {
    Resume();
  } else if (name == "BombDidExplode") {
    if (const auto* c = std::get_if<engine::Component*>(&arg))
      if (const auto* bomb = dynamic_cast<const BombLink*>(*c)) BombDidExplode(*bomb);
  } else {
    return false;
  }
  return true;
}

}  // namespace Kavro
