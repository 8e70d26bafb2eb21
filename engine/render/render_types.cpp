/*
 * Enters the render layer's component types in the registry the caller passes, so that they can be
 * created when a scene or template is loaded.
 */
#include "engine/render/render_types.h"

#include "engine/core/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/camera_effects.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/world_text.h"

namespace engine {

// ParticleSystemRenderer comes from one of the headers above, though none bears its name.
void RegisterRenderTypes(TypeRegistry& types) {
  types.Register<Camera>();
  types.Register<MeshFilter>();
  types.Register<MeshRenderer>();
  types.Register<SpriteRenderer>();
  types.Register<LineRenderer>();
  types.Register<TrailRenderer>();
  types.Register<ParticleSystem>();
  types.Register<ParticleSystemRenderer>();
  types.Register<WorldText>();
  types.Register<CameraEffects>();
}

}  // namespace engine
