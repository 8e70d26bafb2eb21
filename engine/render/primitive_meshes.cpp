/*
 * Generates the built-in quad, cube and sphere, each one unit across and centred on the origin.
 * The makers add vertices to a Builder, join them into triangles by index, and let Finish() move
 * the arrays into a new Mesh. Winding is settled in Triangle() from an outward direction, so
 * callers need not order corners themselves.
 */
#include "engine/render/primitive_meshes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

struct Builder {
  std::vector<Vec3> vertices, normals;
  std::vector<Vec2> uv;
  std::vector<int> triangles;

  int Add(Vec3 p, Vec3 n, Vec2 t) {
    vertices.push_back(p);
    normals.push_back(n);
    uv.push_back(t);
    return static_cast<int>(vertices.size()) - 1;
  }
  // Orders the triangle so that its front (clockwise side) faces along `outward`.
  void Triangle(int a, int b, int c, Vec3 outward) {
    const Vec3 n = Vec3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    // Swapping two corners reverses the winding. On the cube's +x face the given order yields a
    // normal along -x, so b and c are exchanged; on the -x face it stays.
    if (Vec3::Dot(n, outward) < 0) std::swap(b, c);
    triangles.insert(triangles.end(), {a, b, c});
  }
  std::shared_ptr<Mesh> Finish(const std::string& name) {
    auto m = std::make_shared<Mesh>(name);
    // Vertices must go first: the calls below check their input against the vertex count. The
    // moves leave the builder empty, so it serves for one mesh.
    m->SetVertices(std::move(vertices));
    m->SetTriangles(std::move(triangles));
    m->SetNormals(std::move(normals));
    m->SetUV(std::move(uv));
    return m;
  }
};

}  // namespace

std::shared_ptr<Mesh> MakeQuadMesh() {
  Builder b;
  const Vec3 n{0, 0, -1};
  const int v0 = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
  const int v1 = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
  const int v2 = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
  const int v3 = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
  b.Triangle(v0, v2, v1, n);
  b.Triangle(v2, v3, v1, n);
  return b.Finish("Quad");
}

std::shared_ptr<Mesh> MakeCubeMesh() {
  Builder b;
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis) {
    // Each face adds its own four corners, 24 in all, because the three faces meeting at a corner
    // need different normals there.
    for (float sign : {-1.0f, 1.0f}) {
      const Vec3 n = axes[axis] * sign;
      const Vec3 u = axes[(axis + 1) % 3] * 0.5f, v = axes[(axis + 2) % 3] * 0.5f;
      const Vec3 c = n * 0.5f;
      const int a0 = b.Add(c - u - v, n, {0, 0});
      const int a1 = b.Add(c + u - v, n, {1, 0});
      const int a2 = b.Add(c - u + v, n, {0, 1});
      const int a3 = b.Add(c + u + v, n, {1, 1});
      b.Triangle(a0, a2, a1, n);
      b.Triangle(a2, a3, a1, n);
    }
  }
  return b.Finish("Cube");
}

std::shared_ptr<Mesh> MakeSphereMesh(int segments) {
  // Bounds the vertex count, (segments + 1) * (2 * segments + 1): 45 at 4 segments, 33153 at 128.
  segments = std::clamp(segments, 4, 128);
  const int around = segments * 2;
  Builder b;
  for (int i = 0; i <= segments; ++i) {
    const float lat = -kPi / 2 + kPi * static_cast<float>(i) / segments;
    // Inclusive, so the last column repeats the position of the first with u = 1 instead of 0;
    // without it the texture would run backwards across the seam.
    for (int j = 0; j <= around; ++j) {
      const float lon = 2 * kPi * static_cast<float>(j) / around;
      const Vec3 n{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
      b.Add(n * 0.5f, n, {static_cast<float>(j) / around, static_cast<float>(i) / segments});
    }
  }
  const int row = around + 1;
  for (int i = 0; i < segments; ++i) {
    for (int j = 0; j < around; ++j) {
      const int a = i * row + j, c = a + row;
      // The poles' degenerate triangles are skipped.
      if (i > 0) b.Triangle(a, a + 1, c, b.normals[a] + b.normals[a + 1] + b.normals[c]);
      if (i < segments - 1)
        b.Triangle(a + 1, c + 1, c, b.normals[a + 1] + b.normals[c + 1] + b.normals[c]);
    }
  }
  return b.Finish("Sphere");
}

// Decides by name and bounds, without looking at the vertices. The tolerance is tight: a sphere of
// 5 segments has no ring at the equator, reaches only about 0.476 in x and is not accepted.
bool IsUnitSphere(const Mesh& mesh) {
  if (mesh.name() != "Sphere" || mesh.vertexCount() == 0) return false;
  const Bounds& b = mesh.bounds();
  auto near = [](float a, float want) { return std::fabs(a - want) < 1e-3f; };
  return near(b.center.x, 0) && near(b.center.y, 0) && near(b.center.z, 0) &&
         near(b.extents.x, 0.5f) && near(b.extents.y, 0.5f) && near(b.extents.z, 0.5f);
}

// Names must match exactly, including case. Each call builds a new mesh, and an unknown name gives
// null.
std::shared_ptr<Mesh> MakePrimitiveMesh(const std::string& name) {
  if (name == "Quad") return MakeQuadMesh();
  if (name == "Cube") return MakeCubeMesh();
  if (name == "Sphere") return MakeSphereMesh();
  return nullptr;
}

}  // namespace engine
