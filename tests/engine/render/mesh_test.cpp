#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/render/primitive_meshes.h"

namespace {

using engine::Mesh;
using engine::Vec2;
using engine::Vec3;

// A 4 x 4 soil square at (4, 4) split into two triangles that run clockwise as the camera sees
// them, as the soil triangulation hands them over.
Mesh SoilSquare() {
  Mesh m("cell");
  m.SetVertices({{4, 4, 0}, {8, 4, 0}, {8, 8, 0}, {4, 8, 0}});
  EXPECT_TRUE(m.SetTriangles({0, 2, 1, 0, 3, 2}));
  return m;
}

TEST(MeshTest, BoundsCoverEveryVertexAndFollowChanges) {
  Mesh m = SoilSquare();
  EXPECT_EQ(m.bounds().center, Vec3(6, 6, 0));
  EXPECT_EQ(m.bounds().extents, Vec3(2, 2, 0));
  m.SetVertices({{-1, 2, 7}, {3, -4, 0}, {0, 0, 0}, {1, 1, 1}});
  EXPECT_EQ(m.bounds().min(), Vec3(-1, -4, 0));
  EXPECT_EQ(m.bounds().max(), Vec3(3, 2, 7));
  EXPECT_TRUE(m.bounds().Contains({0, 0, 3}));
  EXPECT_FALSE(m.bounds().Contains({0, 3, 3}));
  m.Clear();
  EXPECT_EQ(m.bounds(), engine::Bounds{});
  EXPECT_EQ(m.name(), "cell");
}

TEST(MeshTest, NormalsOfClockwiseTrianglesFaceTheCamera) {
  Mesh m = SoilSquare();
  m.RecalculateNormals();
  ASSERT_EQ(m.normals().size(), 4u);
  for (const Vec3& n : m.normals()) EXPECT_EQ(n, Vec3(0, 0, -1));

  // A bent strip: the shared edge's vertices average both faces, weighted by area.
  Mesh bent;
  bent.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}});
  ASSERT_TRUE(bent.SetTriangles({0, 1, 2, 0, 3, 1}));
  bent.RecalculateNormals();
  const float h = 1.0f / std::sqrt(2.0f);
  EXPECT_NEAR(bent.normals()[0].x, -h, 1e-6f);
  EXPECT_NEAR(bent.normals()[0].z, -h, 1e-6f);
  EXPECT_EQ(bent.normals()[2], Vec3(0, 0, -1));
  EXPECT_EQ(bent.normals()[3], Vec3(-1, 0, 0));
}

TEST(MeshTest, InconsistentDataIsRefusedAndTheOldDataKept) {
  engine::LogCapture log;
  Mesh m = SoilSquare();
  const auto version = m.version();
  EXPECT_FALSE(m.SetTriangles({0, 1}));
  EXPECT_FALSE(m.SetTriangles({0, 1, 4}));
  EXPECT_FALSE(m.SetTriangles({0, -1, 2}));
  EXPECT_FALSE(m.SetUV({{0, 0}}));
  EXPECT_FALSE(m.SetNormals({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}));
  EXPECT_EQ(m.triangleCount(), 2);
  EXPECT_TRUE(m.uv().empty());
  EXPECT_EQ(m.version(), version);
  EXPECT_EQ(log.Count("Mesh 'cell'"), 5);

  // A smaller outline without a Clear first: the stale triangles go rather than read past the end.
  ASSERT_TRUE(m.SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
  m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  EXPECT_EQ(m.triangleCount(), 0);
  EXPECT_TRUE(m.uv().empty());
  EXPECT_GT(m.version(), version);
}

TEST(MeshTest, CopiesHaveTheirOwnGeometry) {
  Mesh a = SoilSquare();
  Mesh b(a);
  EXPECT_NE(a.id(), b.id());
  b.SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  EXPECT_EQ(a.vertices()[0], Vec3(4, 4, 0));
  EXPECT_EQ(a.bounds().center, Vec3(6, 6, 0));
}

TEST(PrimitiveMeshTest, BuiltInsAreCompleteAndFaceOutward) {
  for (const char* name : {"Quad", "Cube", "Sphere"}) {
    SCOPED_TRACE(name);
    auto m = engine::MakePrimitiveMesh(name);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->normals().size(), m->vertices().size());
    EXPECT_EQ(m->uv().size(), m->vertices().size());
    EXPECT_NEAR(m->bounds().size().x, 1.0f, 1e-5f);
    EXPECT_NEAR(m->bounds().size().y, 1.0f, 1e-5f);
    // Every triangle's winding agrees with the normals handed out with it.
    Mesh check(*m);
    check.RecalculateNormals();
    for (size_t i = 0; i < m->normals().size(); ++i)
      if (check.normals()[i].length() > 0) {
        EXPECT_GT(Vec3::Dot(check.normals()[i], m->normals()[i]), 0.5f) << "vertex " << i;
      }
  }
  EXPECT_EQ(engine::MakePrimitiveMesh("Teapot"), nullptr);
}

}  // namespace
