// BombScript: a bomb of a basket level, beside the ObstacleScript of an obstacle of type Bomb.
// Knocked hard (a contact above 5) or rolling faster than 2.1 it arms itself and blinks, ever
// faster (the interval shrinks from 0.5 s to 0.1 s over 2 s); an armed bomb goes off as soon as
// it slows below 2.1, and any bomb goes off at once on a hit above 15 that is not a bumper's.
// Going off asks the director for the blast (a star-shaped hole of 8 / 5.5 x scale, every ball
// and obstacle pushed away, the flash); the bomb is then gone. Its scale is its local x scale / 5.
//
// Scene fields: "renderer" (the object whose material blinks).
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/physics/rigidbody2d.h"
#include "game/level/level_links.h"

namespace Kavro {

class ObstacleBehaviour;

class BombScript : public BombLink {
  KAVRO_COMPONENT(BombScript)
 public:
  static constexpr float kArmOnHit = 5.0f;
  static constexpr float kExplodeOnHit = 15.0f;
  static constexpr float kArmedBelow = 2.1f;
  static constexpr float kBlinkRamp = 2.0f;
  static constexpr float kFirstInterval = 0.5f;
  static constexpr float kLastInterval = 0.1f;
  static constexpr const char* kBeep = "button";

  engine::Ref<engine::GameObject> renderer;
  engine::Vec2 vel;
  float speed = 0;
  bool aboutToExplode = false;
  bool exploding = false;
  float scale = 1;
  int beeps = 0;

  void Fields(engine::FieldIO& io) override;
  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnCollisionStay2D(const engine::Collision2D& collision) override;

  void StartBlink();
  void StopBlink();
  void ExplodeNow() override;
  // The blink interval `elapsed` seconds after arming.
  static float BlinkInterval(float elapsed);

  float bombScale() const override { return scale; }
  const Obstacle& obstacleRecord() const override;
  int obstacleIndex() const override;

 private:
  engine::Routine Blink();
  void SetGlow(bool on);
  engine::Rigidbody2D* body_ = nullptr;
  ObstacleBehaviour* obstacle_ = nullptr;
  engine::RoutineId blink_ = 0;
};

}  // namespace Kavro
