// BoxCollider2D: a rectangle of "size" ([1, 1], times the object's scale) centred on the
// object's position plus "offset", turned with the object.
#pragma once

#include "engine/physics/collider2d.h"

namespace engine {

class BoxCollider2D : public Collider2D {
  KAVRO_COMPONENT(BoxCollider2D)
 public:
  void Fields(FieldIO& io) override;
  Vec2 size() const { return size_; }
  void SetSize(Vec2 s);

 protected:
  void BuildShapes(const ShapeFrame& frame) override;

 private:
  Vec2 size_{1, 1};
};

}  // namespace engine
