// Gate: a sliding gate of the sand-ball run. The first sand ball that touches it (a collision or
// its trigger area) opens it for good: from then on leaf L slides left and leaf R right at 20
// units per second, without end. Scene fields: "L", "R" (the two leaves).
#pragma once

#include "engine/core/game_object.h"

namespace Kavro {

class Gate : public engine::Component {
  KAVRO_COMPONENT(Gate)
 public:
  static constexpr float kSpeed = 20.0f;
  static constexpr float kReach = 15.0f;

  engine::Ref<engine::GameObject> L, R;
  bool coll = false;  // opening

  void Fields(engine::FieldIO& io) override { io("L", L)("R", R); }
  // A sand ball touched it: the leaves start sliding apart (heard the first time).
  void Open();
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace Kavro
