// CircleCollider2D: a circle of "radius" (0.5, times the larger of the object's x and y scale)
// around the object's position plus "offset".
#pragma once

#include "engine/physics/collider2d.h"

namespace engine {

class CircleCollider2D : public Collider2D {
  KAVRO_COMPONENT(CircleCollider2D)
 public:
  void Fields(FieldIO& io) override;
  float radius() const { return radius_; }
  void SetRadius(float r);

 protected:
  void BuildShapes(const ShapeFrame& frame) override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
