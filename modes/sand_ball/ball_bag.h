// BallBag: a bag of balls. When it starts it hides its parent (the ball group it sits in, which
// play start shows again). When its collider meets a trigger tagged "stone" it bursts: its own
// picture (its own renderer and its children without a body) and circle collider go, a puff
// shows where it was, and its children with a body, the balls inside, become active (and so
// count into the truck's balls in play).
#pragma once

#include "engine/core/component.h"

namespace Kavro {

class BallBag : public engine::Component {
  KAVRO_COMPONENT(BallBag)
 public:
  static constexpr const char* kBurstPuff = "BagPuff";

  bool burst = false;

  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace Kavro
