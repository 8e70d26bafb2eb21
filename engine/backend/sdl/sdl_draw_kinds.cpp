/*
 * Builds the table that tells the renderer which kind draws which engine component class. Lookups
 * go by a class's type id, so the order of registration has no effect on drawing.
 */
#include "engine/backend/sdl/sdl_draw_kinds.h"

#include "engine/backend/sdl/sdl_effect_and_stand_in_kinds.h"
#include "engine/backend/sdl/sdl_flat_kinds.h"
#include "engine/backend/sdl/sdl_mesh_kind.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/world_text.h"

namespace engine {

// Every call makes new kinds, so two tables don't share the state a kind keeps, such as a trail's
// points. Registering a class twice would leave the later kind in place.
SdlDrawKinds SdlDrawKinds::Standard() {
  SdlDrawKinds kinds;
  kinds.Add<MeshRenderer>(std::make_unique<SdlMeshKind>());
  kinds.Add<SpriteRenderer>(std::make_unique<SdlSpriteKind>());
  kinds.Add<WorldText>(std::make_unique<SdlWorldTextKind>());
  kinds.Add<LineRenderer>(std::make_unique<SdlLineKind>());
  kinds.Add<TrailRenderer>(std::make_unique<SdlTrailKind>());
  kinds.Add<ParticleSystem>(std::make_unique<SdlParticleKind>());
  kinds.Add<CircleCollider2D>(std::make_unique<SdlCircleColliderKind>());
  kinds.Add<BoxCollider2D>(std::make_unique<SdlBoxColliderKind>());
  kinds.Add<PolygonCollider2D>(std::make_unique<SdlPolygonColliderKind>());
  return kinds;
}

}  // namespace engine
