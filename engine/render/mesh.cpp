/*
 * Holds triangle geometry and keeps its arrays consistent, so that indices stay within the
 * vertices and each optional channel is empty or matches their count. Vertices come first, because
 * the other setters check against the current count. Each accepted change raises the version;
 * refused input leaves both data and version alone.
 */
#include "engine/render/mesh.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

// The faces count as inside, so a flat box still contains the points in its plane.
bool Bounds::Contains(Vec3 p) const {
  Vec3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

Mesh::Mesh(std::string name) : name_(std::move(name)) {}

// Leaves out the version, which starts at 1 for the copy whatever the source had reached.
Mesh::Mesh(const Mesh& other)
    : Object(),
      std::enable_shared_from_this<Mesh>(),
      name_(other.name_),
      vertices_(other.vertices_),
      triangles_(other.triangles_),
      normals_(other.normals_),
      uv_(other.uv_),
      colors_(other.colors_),
      bounds_(other.bounds_) {}

void Mesh::SetVertices(std::vector<Vec3> vertices) {
  const bool count_changed = vertices.size() != vertices_.size();
  vertices_ = std::move(vertices);
  // With an equal count everything else is kept, so vertices can be moved without setting the
  // triangles again. Normals then still describe the old shape until they are set or recalculated.
  if (count_changed) {
    normals_.clear();
    uv_.clear();
    colors_.clear();
    const int n = vertexCount();
    // Only the upper limit needs a test, as SetTriangles() already refused negative indices. Going
    // from 4 vertices to 6 keeps the triangles; going from 4 to 3 with index 3 in use drops all of
    // them.
    if (std::any_of(triangles_.begin(), triangles_.end(), [n](int i) { return i >= n; })) {
      Log::Error(
          "Mesh '{}': {} vertices leave triangle indices out of range; triangles dropped "
          "(clear the mesh before giving it a smaller outline)",
          name_, n);
      triangles_.clear();
    }
  }
  RecalculateBounds();
  ++version_;
}

bool Mesh::SetTriangles(std::vector<int> triangles) {
  if (triangles.size() % 3 != 0) {
    Log::Error("Mesh '{}': {} triangle indices is not a multiple of 3; triangles not set", name_,
               triangles.size());
    return false;
  }
  const int n = vertexCount();
  // Every index is checked before the member is touched, so one bad index leaves the old triangles
  // whole. An empty list passes and removes the triangles.
  for (size_t i = 0; i < triangles.size(); ++i) {
    if (triangles[i] < 0 || triangles[i] >= n) {
      Log::Error(
          "Mesh '{}': triangle index {} (at {}) is not one of its {} vertices; triangles "
          "not set",
          name_, triangles[i], i, n);
      return false;
    }
  }
  triangles_ = std::move(triangles);
  ++version_;
  return true;
}

namespace {

template <class T>
bool SetChannel(std::vector<T>& dst, std::vector<T> src, int vertex_count, const std::string& mesh,
                const char* what) {
  // Empty input is accepted and removes the channel.
  if (!src.empty() && static_cast<int>(src.size()) != vertex_count) {
    Log::Error("Mesh '{}': {} {} for {} vertices; {} not set", mesh, src.size(), what, vertex_count,
               what);
    return false;
  }
  dst = std::move(src);
  return true;
}

}  // namespace

bool Mesh::SetNormals(std::vector<Vec3> normals) {
  if (!SetChannel(normals_, std::move(normals), vertexCount(), name_, "normals")) return false;
  ++version_;
  return true;
}

bool Mesh::SetUV(std::vector<Vec2> uv) {
  if (!SetChannel(uv_, std::move(uv), vertexCount(), name_, "uv")) return false;
  ++version_;
  return true;
}

bool Mesh::SetColors(std::vector<Color> colors) {
  if (!SetChannel(colors_, std::move(colors), vertexCount(), name_, "colors")) return false;
  ++version_;
  return true;
}

void Mesh::Clear() {
  vertices_.clear();
  triangles_.clear();
  normals_.clear();
  uv_.clear();
  colors_.clear();
  bounds_ = {};
  ++version_;
}

// Does not raise the version itself; SetVertices() does that after calling it.
void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // Starting from a real vertex rather than zero keeps the origin out of the box: x from 3 to 5
  // gives centre 4 and extent 1.
  Vec3 lo = vertices_[0], hi = vertices_[0];
  for (const Vec3& v : vertices_) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

// Smooths only across shared indices. Vertices at the same place with different indices keep
// separate normals, which is how hard edges survive.
void Mesh::RecalculateNormals() {
  std::vector<Vec3> sum(vertices_.size());
  // Written as t + 2 because size() - 2 would wrap around for an empty list.
  for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
    const int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
    // The cross product's length is twice the triangle's area: larger faces weigh more.
    const Vec3 n = Vec3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    sum[a] += n;
    sum[b] += n;
    sum[c] += n;
  }
  for (Vec3& n : sum) n = n.normalized();
  normals_ = std::move(sum);
  ++version_;
}

}  // namespace engine
