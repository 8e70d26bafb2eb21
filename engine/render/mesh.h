// Mesh: triangle geometry for the front end to draw (soil cells, bevels, balls, arc walls).
//
// Vertices are in the local space of the object whose MeshFilter holds the mesh. Triangles are
// vertex indices, three per triangle; a triangle's front is the side from which its vertices run
// clockwise (so a camera looking down +z sees the front of a triangle that is clockwise in the
// x-y plane, and RecalculateNormals points that triangle's normal at -z). Normals, uv and
// colors are optional; when present each has one entry per vertex. The setters check this and
// refuse (log an error, keep the old data) input that would let the front end read past an
// array. Every change bumps version(), which a renderer watches to re-upload the mesh.
//
// Meshes are shared (std::shared_ptr); make them with std::make_shared so that copies of a scene
// object keep referring to the same mesh. A game behaviour that "destroys" its mesh clears it and
// lets go of its pointer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

// An axis-aligned box.
struct Bounds {
  Vec3 center;
  Vec3 extents;  // half the size

  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  static Bounds FromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
  bool Contains(Vec3 p) const;
  bool operator==(const Bounds&) const = default;
};

class Mesh : public Object, public std::enable_shared_from_this<Mesh> {
 public:
  explicit Mesh(std::string name = "");
  // A copy of the geometry (a new mesh with its own id and version).
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }

  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }
  const std::vector<Vec3>& normals() const { return normals_; }
  const std::vector<Vec2>& uv() const { return uv_; }
  const std::vector<Color>& colors() const { return colors_; }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }

  // Replaces the vertices and recomputes the bounds. When the count changes, normals, uv and
  // colors no longer match and are dropped, and triangles that reach past the new vertices are
  // dropped with a logged error; set vertices first, then the rest (or Clear() before rebuilding).
  void SetVertices(std::vector<Vec3> vertices);
  // Refused unless the size is a multiple of 3 and every index is a vertex of this mesh.
  bool SetTriangles(std::vector<int> triangles);
  // Each refused unless empty or one entry per vertex.
  bool SetNormals(std::vector<Vec3> normals);
  bool SetUV(std::vector<Vec2> uv);
  bool SetColors(std::vector<Color> colors);

  // Removes all geometry (the name stays).
  void Clear();

  const Bounds& bounds() const { return bounds_; }
  // The box around every vertex (empty at the origin for a mesh without vertices).
  void RecalculateBounds();
  // Smooth normals: each vertex gets the normalized sum of the area-weighted normals of the
  // triangles that use it; a vertex in no triangle gets (0, 0, 0).
  void RecalculateNormals();

  uint64_t version() const { return version_; }

 private:
  std::string name_;
  std::vector<Vec3> vertices_;
  std::vector<int> triangles_;
  std::vector<Vec3> normals_;
  std::vector<Vec2> uv_;
  std::vector<Color> colors_;
  Bounds bounds_;
  uint64_t version_ = 1;
};

}  // namespace engine
