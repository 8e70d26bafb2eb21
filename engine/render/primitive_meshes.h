// Built-in meshes that scenes can name without a file: "Quad", "Cube" and "Sphere" (see
// RenderAssets::LoadMesh). All are centred on the origin with side or diameter 1, have normals and
// uv, and face outward (a camera on the -z side sees the quad's front).
#pragma once

#include <memory>
#include <string>

#include "engine/render/mesh.h"

namespace engine {

std::shared_ptr<Mesh> MakeQuadMesh();
std::shared_ptr<Mesh> MakeCubeMesh();
// `segments` rings from pole to pole (clamped to 4..128) and twice as many around.
std::shared_ptr<Mesh> MakeSphereMesh(int segments = 16);
// The built-in mesh of that name, or null.
std::shared_ptr<Mesh> MakePrimitiveMesh(const std::string& name);
// Whether `mesh` is the built-in sphere (by name, centred, diameter 1), which a front end may draw
// as a shaded disc facing the camera instead of its triangles.
bool IsUnitSphere(const Mesh& mesh);

}  // namespace engine
