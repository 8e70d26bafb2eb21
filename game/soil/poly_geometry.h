// The geometry of one soil cell, built from its outline as plain data: the front mesh, the side
// wall ("bevel") mesh and the collider outline. The Poly behaviour copies the result into its
// meshes and its polygon collider on every CreateMesh/UpdateMesh; nothing here touches the scene.
//
// Units: the outline is a Clipper path in path units (world × 100); everything produced is in the
// cell's local frame in world units, which is also the soil parent's frame (cells sit at its
// origin unrotated). The front face lies on z = 0 and faces the viewer (normal (0, 0, -1)); the
// bevel runs from z = 0 back to z = kBevelDepth.
//
// Bad outlines are safe: an outline with fewer than three points, no area, or only repeated or
// collinear points gives an empty geometry (no vertices, no collider) and a warning. Repeated and
// collinear points of a usable outline are dropped before anything is built, and the cleaned
// outline comes back in `path` for the cell to keep, so the mesh, the collider and later cuts all
// see the same outline.
#pragma once

#include <polyclipping/clipper.hpp>

#include <vector>

#include "engine/core/math.h"

namespace Kavro {

struct MeshData {
  std::vector<engine::Vec3> vertices;
  std::vector<engine::Vec3> normals;  // one per vertex, unit length
  std::vector<engine::Vec2> uvs;      // one per vertex
  std::vector<int> triangles;         // three vertex indices per triangle
  bool empty() const { return vertices.empty(); }
};

struct PolyGeometry {
  ClipperLib::Path path;             // the cleaned outline, path units; empty when unusable
  std::vector<engine::Vec2> points;  // the same outline in world units
  float area = 0;                    // signed, square world units, positive counter-clockwise
  float size = 0;  // edge of the square the front texture is stretched over, world units
  MeshData front;
  MeshData bevel;
  // Outlines for the cell's polygon collider, counter-clockwise, world units, with no two
  // consecutive points within b2_linearSlop and no sliver corners. Empty when the outline is too
  // thin for the physics; the cell is then drawn but has nothing to collide with.
  std::vector<std::vector<engine::Vec2>> colliderPaths;
  bool empty() const { return path.empty(); }
};

namespace soil {

// Poly.depth: how far the side wall reaches back along the view axis, world units.
inline constexpr float kBevelDepth = 7.0f;
// The point every bevel normal leans toward: a light above and in front of the soil.
inline constexpr engine::Vec3 kBevelLightPoint{20.0f, 70.0f, 24.0f};

// The square outline of grid cell (x, y), counter-clockwise from its lower-left corner, with cell
// edges (40 / soilColumns) / soilMultiple by (80 / soilRows) / soilMultiple world units.
// Non-positive divisors give an empty path and a warning.
ClipperLib::Path GridCellPath(int x, int y, int soilColumns, int soilRows, int soilMultiple);

// 1.075 × the larger side of the box spanned by the origin and every point.
float TextureSize(const std::vector<engine::Vec2>& points);

// Front face: the points on z = 0 with the given triangles; UV = (p + size / 2) / size.
MeshData BuildFrontMesh(const std::vector<engine::Vec2>& points, std::vector<int> triangles,
                        float size);

// Side wall: 2n vertices (the outline at z = 0, then at z = depth), two triangles per edge,
// normals toward kBevelLightPoint, and UVs that run along the wall and down its depth.
MeshData BuildBevelMesh(const std::vector<engine::Vec2>& points, float depth = kBevelDepth);

// The outline fit for Box2D: points closer than b2_linearSlop welded, corners of triangles
// thinner than b2_linearSlop (spikes, near-collinear points) removed, counter-clockwise. Empty
// when fewer than three points survive.
std::vector<engine::Vec2> BuildColliderPath(const std::vector<engine::Vec2>& points);

// Everything for one cell. `size` is the cell's current texture size: 0 computes it from this
// outline (a cell's first build), any other positive value is kept.
PolyGeometry BuildPolyGeometry(const ClipperLib::Path& path, float size);

}  // namespace soil
}  // namespace Kavro
