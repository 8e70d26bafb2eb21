// BumperScript: a spring plate of a basket level, beside the ObstacleScript of an obstacle of
// type Bumper. A body that touches the plate while it rests (BumperTrigger, on the plate) gets a
// kick of 30 along the bumper's up direction and the bumper fires: the director cuts a 6 x 5 box
// of soil 3 units above it, and the plate shoots from its rest height 1 to 5 in 0.1 s, bounces
// down to 4 in 0.3 s and settles back to 1 in 0.3 s (idle -> growing -> bouncing -> shrinking ->
// idle). The bumper never moves from where it stands; firing again restarts the shot. While the
// director shows a solution the plate stands still.
//
// Scene fields: "bumper" (the plate, a child with its own kinematic body), "spring" (a child
// scaled (1, height, 1)), "minHeight", "middleHeight", "maxHeight".
#pragma once

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "game/level/level_links.h"

namespace Kavro {

class ObstacleBehaviour;

enum class BumperState { idle = 0, wait = 1, growing = 2, bouncing = 3, shrinking = 4 };

class BumperScript : public BumperLink {
  KAVRO_COMPONENT(BumperScript)
 public:
  static constexpr float kKick = 30.0f;
  static constexpr float kGrowTime = 0.1f;
  static constexpr float kPhaseTime = 0.3f;
  static constexpr const char* kSound = "gate";

  float height = 1, minHeight = 1, middleHeight = 4, maxHeight = 5;
  BumperState state = BumperState::idle;
  float elapsedTime = 0, duration = 0;
  engine::Ref<engine::GameObject> bumper, spring;
  bool isReady = false;
  engine::Vec3 startPos;
  int shots = 0;

  void Fields(engine::FieldIO& io) override;
  void Start() override;
  void FixedUpdate() override;

  // A body touched the plate (its BumperTrigger); only a resting bumper answers.
  void Bump(engine::Rigidbody2D* other, engine::Vec2 at);
  void BumpNow() override;
  // One physics step of `dt` of the shot.
  void Step(float dt);

  const Obstacle& obstacleRecord() const override;
  int obstacleIndex() const override;

 private:
  void ApplyHeight(float dt);
  engine::Rigidbody2D* body_ = nullptr;
  ObstacleBehaviour* obstacle_ = nullptr;
};

// The plate's contact area: a contact there fires its bumper.
class BumperTrigger : public engine::Component {
  KAVRO_COMPONENT(BumperTrigger)
 public:
  engine::Ref<BumperScript> bumper;
  void Fields(engine::FieldIO& io) override { io("bumper", bumper); }
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace Kavro
