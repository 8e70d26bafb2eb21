// The render layer's behaviour types, for the scene and template factory.
#pragma once

namespace engine {

class TypeRegistry;

// Camera, MeshFilter, MeshRenderer, SpriteRenderer, LineRenderer, TrailRenderer, ParticleSystem
// and ParticleSystemRenderer, under their class names.
void RegisterRenderTypes(TypeRegistry& types);

}  // namespace engine
