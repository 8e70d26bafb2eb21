/*
 * Enters the rigid body, four collider types and the hinge joint in the registry the caller
 * passes, one Register call per class, so a new behaviour needs its own line.
 */
#include "engine/physics/physics_types.h"

#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& types) {
  types.Register<Rigidbody2D>();
  types.Register<CircleCollider2D>();
  types.Register<BoxCollider2D>();
  types.Register<PolygonCollider2D>();
  types.Register<EdgeCollider2D>();
  types.Register<HingeJoint2D>();
}

}  // namespace engine
