/*
 * Computes the geometry of a soil cell from its outline as plain data. BuildPolyGeometry cleans
 * the path, converts it to world points and triangulates them, then builds the front mesh, the
 * wall mesh and the collider outline from those same points. The triangle indices count into that
 * point list, so it must not change before BuildFrontMesh uses it. The collider is thinned on its
 * own copy and may end up with fewer points than the mesh.
 */
#include "game/soil/poly_geometry.h"

#include <box2d/b2_common.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "game/soil/soil_path.h"
#include "game/soil/triangulator.h"

namespace Kavro::soil {

namespace {

// A hair over the slop, so float rounding in Box2D's own check never sees a weld it would reject.
constexpr float kWeldDistance = b2_linearSlop * 1.01f;

float DistSq(engine::Vec2 a, engine::Vec2 b) {
  return (a - b).sqrLength();
}

// The smallest altitude of triangle (a, b, c): how thin the corner at b is.
float MinAltitude(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c) {
  // The altitude on the longest side is the smallest, and twice the area divided by that side
  // gives it: (0,0), (4,0), (4,3) has 12 / 5 = 2.4.
  const float twiceArea = std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
  const float longest = std::sqrt(std::max({DistSq(a, b), DistSq(b, c), DistSq(c, a)}));
  return longest > 0.0f ? twiceArea / longest : 0.0f;
}

// Shoelace sum, with p trailing q so that the first step takes the closing edge. Counter-clockwise
// is positive: the unit square (0,0), (1,0), (1,1), (0,1) gives 1.
float SignedArea(const std::vector<engine::Vec2>& pts) {
  double a = 0.0;
  for (size_t p = pts.size() - 1, q = 0; q < pts.size(); p = q++) {
    a += static_cast<double>(pts[p].x) * pts[q].y - static_cast<double>(pts[q].x) * pts[p].y;
  }
  return static_cast<float>(a * 0.5);
}

}  // namespace

ClipperLib::Path GridCellPath(int x, int y, int soilColumns, int soilRows, int soilMultiple) {
  if (soilColumns <= 0 || soilRows <= 0 || soilMultiple <= 0) {
    engine::Log::Warning("[Poly] soil grid {}x{} (multiple {}) has no cells", soilColumns, soilRows,
                         soilMultiple);
    return {};
  }
  const float w = (40.0f / static_cast<float>(soilColumns)) / static_cast<float>(soilMultiple);
  const float h = (80.0f / static_cast<float>(soilRows)) / static_cast<float>(soilMultiple);
  const ClipperLib::cInt x0 = TruncateToPathUnits(w * static_cast<float>(x) * 100.0f);
  const ClipperLib::cInt y0 = TruncateToPathUnits(h * static_cast<float>(y) * 100.0f);
  // The far edges add the cell size to the truncated near edges: with 30 columns and multiple 1,
  // column 1 starts at 133 and ends at 133 + 133.33, truncated to 266.
  const ClipperLib::cInt x1 = TruncateToPathUnits(static_cast<double>(w) * 100.0 + x0);
  const ClipperLib::cInt y1 = TruncateToPathUnits(static_cast<double>(h) * 100.0 + y0);
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

float TextureSize(const std::vector<engine::Vec2>& points) {
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (const auto& p : points) {
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  return 1.075f * std::max(maxX - minX, maxY - minY);
}

MeshData BuildFrontMesh(const std::vector<engine::Vec2>& points, std::vector<int> triangles,
                        float size) {
  MeshData mesh;
  mesh.vertices.reserve(points.size());
  mesh.uvs.reserve(points.size());
  // size must not be 0. The origin lands at 0.5, and with size 4 an x of 1 gives (1 + 2) / 4 =
  // 0.75. Position and size alone decide the UV, so points that survive a cut keep their place in
  // the texture.
  const float half = size / 2.0f;
  for (const auto& p : points) {
    mesh.vertices.emplace_back(p.x, p.y, 0.0f);
    mesh.uvs.emplace_back((p.x + half) / size, (p.y + half) / size);
  }
  mesh.normals.assign(points.size(), engine::Vec3{0.0f, 0.0f, -1.0f});
  mesh.triangles = std::move(triangles);
  return mesh;
}

MeshData BuildBevelMesh(const std::vector<engine::Vec2>& points, float depth) {
  MeshData mesh;
  const int n = static_cast<int>(points.size());
  if (n == 0) return mesh;
  mesh.vertices.reserve(static_cast<size_t>(2 * n));
  for (const auto& p : points) mesh.vertices.emplace_back(p.x, p.y, 0.0f);
  for (const auto& p : points) mesh.vertices.emplace_back(p.x, p.y, depth);

  mesh.triangles.reserve(static_cast<size_t>(6 * n));
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    // Vertex i + n lies behind vertex i. For n = 4 the last edge, i = 3, wraps to j = 0 and gives
    // (3, 0, 7) and (0, 4, 7).
    mesh.triangles.insert(mesh.triangles.end(), {i, j, i + n, j, j + n, i + n});
  }

  mesh.normals.reserve(mesh.vertices.size());
  mesh.uvs.reserve(mesh.vertices.size());
  for (const auto& v : mesh.vertices) {
    const engine::Vec3 normal = (kBevelLightPoint - v).normalized();
    mesh.normals.push_back(normal);
    // The wall's own direction in the plane picks which of x and y the texture runs along.
    const engine::Vec2 flat = engine::Vec2{normal.x, normal.y}.normalized();
    // flat is the in-plane direction to the light: at (0.6, 0.8), u is 0.8x + 0.6y. The absolute
    // values keep u growing with x and y whichever side the light is on.
    const double u =
        std::fabs(static_cast<double>(flat.y)) * v.x + std::fabs(static_cast<double>(flat.x)) * v.y;
    mesh.uvs.emplace_back(static_cast<float>(u), v.z);
  }
  return mesh;
}

// Welding and thin-corner removal take turns until a pass changes nothing, because dropping a
// corner can bring two points together and a weld can flatten a corner.
std::vector<engine::Vec2> BuildColliderPath(const std::vector<engine::Vec2>& points) {
  std::vector<engine::Vec2> pts;
  pts.reserve(points.size());
  for (const auto& p : points) {
    if (p.finite()) pts.push_back(p);
  }
  const float weldSq = kWeldDistance * kWeldDistance;
  // Every pass that changes something removes a point, so this ends within n passes.
  bool changed = true;
  while (changed && pts.size() >= 3) {
    changed = false;
    std::vector<engine::Vec2> welded;
    welded.reserve(pts.size());
    for (const auto& p : pts) {
      // Measured from the last point kept, not the last one read, so points crowding around it all
      // collapse onto it.
      if (!welded.empty() && DistSq(p, welded.back()) <= weldSq) {
        changed = true;
        continue;
      }
      welded.push_back(p);
    }
    while (welded.size() > 1 && DistSq(welded.front(), welded.back()) <= weldSq) {
      welded.pop_back();
      changed = true;
    }
    if (welded.size() < 3) {
      pts.swap(welded);
      break;
    }
    std::vector<engine::Vec2> kept;
    kept.reserve(welded.size());
    const size_t n = welded.size();
    for (size_t i = 0; i < n; ++i) {
      // For the first corner prev is the outline's final point, which this same pass may still
      // drop; the next pass then tests the corner against its new neighbour.
      const engine::Vec2 prev = kept.empty() ? welded[n - 1] : kept.back();
      if (MinAltitude(prev, welded[i], welded[(i + 1) % n]) < b2_linearSlop) {
        changed = true;
        continue;
      }
      kept.push_back(welded[i]);
    }
    pts.swap(kept);
  }
  if (pts.size() < 3) return {};
  if (SignedArea(pts) < 0.0f) std::reverse(pts.begin(), pts.end());
  return pts;
}

PolyGeometry BuildPolyGeometry(const ClipperLib::Path& path, float size) {
  PolyGeometry geo;
  geo.size = (std::isfinite(size) && size > 0.0f) ? size : 0.0f;
  geo.path = CleanOutline(path);
  if (geo.path.empty()) {
    if (!path.empty()) {
      engine::Log::Warning("[Poly] outline of {} points has no area; the cell is left empty",
                           path.size());
    }
    // size is already set, so an emptied cell keeps its texture size, and a cell never built stays
    // at 0 for a later build to compute.
    return geo;
  }
  geo.points = ToWorld(geo.path);
  const size_t n = geo.points.size();

  Triangulator triangulator(geo.points);
  std::vector<int> triangles = triangulator.Triangulate();
  geo.area = triangulator.area;
  // A simple polygon of n corners splits into n - 2 triangles, so 6 points need 12 indices.
  if (triangles.size() != 3 * (n - 2)) {
    // An early stop hands back its ears unreversed, facing away from the camera; turn them so
    // what was found is at least drawn.
    engine::Log::Warning("[Poly] triangulation of {} points stopped after {} of {} triangles", n,
                         triangles.size() / 3, n - 2);
    // Reversing the flat list keeps the triples whole and flips each one: 0 1 2, 3 4 5 becomes 5 4
    // 3, 2 1 0.
    std::reverse(triangles.begin(), triangles.end());
  }

  if (geo.size == 0.0f) geo.size = TextureSize(geo.points);
  geo.front = BuildFrontMesh(geo.points, std::move(triangles), geo.size);
  geo.bevel = BuildBevelMesh(geo.points);

  std::vector<engine::Vec2> collider = BuildColliderPath(geo.points);
  if (collider.empty()) {
    engine::Log::Warning("[Poly] outline of {} points is too thin for a collider", n);
  } else {
    geo.colliderPaths.push_back(std::move(collider));
  }
  return geo;
}

}  // namespace Kavro::soil
