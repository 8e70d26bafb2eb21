// MeshFilter: holds the mesh that the object's MeshRenderer draws. Scene field "mesh": a mesh name
// (the built-ins "Quad", "Cube", "Sphere"), or null for none; game code that builds geometry (the
// soil cells) assigns its own mesh.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/mesh.h"
#include "engine/render/render_assets.h"

namespace engine {

class MeshFilter : public Component {
  KAVRO_COMPONENT(MeshFilter)
 public:
  std::shared_ptr<Mesh> sharedMesh;

  // The mesh; an empty one is made (and kept) when there is none yet.
  std::shared_ptr<Mesh> mesh() {
    if (!sharedMesh) sharedMesh = std::make_shared<Mesh>();
    return sharedMesh;
  }
  void SetMesh(std::shared_ptr<Mesh> m) { sharedMesh = std::move(m); }

  void Fields(FieldIO& io) override { io("mesh", sharedMesh); }
};

}  // namespace engine
