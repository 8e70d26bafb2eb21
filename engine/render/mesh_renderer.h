// MeshRenderer: draws its object's MeshFilter mesh with its materials (one per sub-mesh; the
// front end uses the first for a mesh without sub-meshes). All fields are Renderer's.
#pragma once

#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
  KAVRO_COMPONENT(MeshRenderer)
};

}  // namespace engine
