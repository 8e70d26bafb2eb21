// The soil's face as drawn: a sand texture is laid in world space, so soil cells whose own uv
// squares differ (each cell's square grows with its distance from the origin) still continue one
// another's grain at one scale, with no seam where they meet and no grain blown up into squares.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/offscreen_renderer.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sand_textures.h"
#include "engine/render/texture2d.h"

namespace sand_face_test {
namespace {

constexpr int kSide = 160;

// A flat piece over (x0, y0)-(x1, y1) with the uv a soil cell of texture square `size` gives it.
void Cell(engine::Engine& eng, std::shared_ptr<engine::Texture2D> texture, float x0, float y0,
          float x1, float y1, float size) {
  auto* piece = eng.CreateObject("cell");
  auto mesh = std::make_shared<engine::Mesh>();
  const std::vector<engine::Vec3> corners = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
  std::vector<engine::Vec2> uv;
  for (const auto& c : corners) uv.push_back({(c.x + size / 2) / size, (c.y + size / 2) / size});
  mesh->SetVertices(corners);
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  mesh->SetNormals(std::vector<engine::Vec3>(4, {0, 0, -1}));
  mesh->SetUV(uv);
  piece->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
  auto material = std::make_shared<engine::Material>();
  material->SetMainTexture(std::move(texture));
  piece->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
}

// How far apart, in steps of 255 on the channel that differs most and averaged over the frame, a
// face drawn as one cell and the same face drawn as two cells side by side with their own,
// different texture squares are.
double HowFarApart(const std::shared_ptr<engine::Texture2D>& texture) {
  std::vector<uint32_t> frames[2];
  for (int split = 0; split < 2; ++split) {
    engine::Engine eng;
    auto* cam = eng.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 4;
    if (split) {
      Cell(eng, texture, -4, -4, 0, 4, 8.6f);
      Cell(eng, texture, 0, -4, 4, 4, 47.3f);
    } else {
      Cell(eng, texture, -4, -4, 4, 4, 20.0f);
    }
    kavro_app::OffscreenRenderer off(kSide, kSide, false);
    EXPECT_TRUE(off.ok());
    off.Render(eng, nullptr);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) frames[split].push_back(off.PixelRGBA(x, y));
  }
  // Texels a rounding apart may land on neighbouring pixels, so the measure is how far the
  // colours are apart on average, not how many pixels differ at all.
  double apart = 0;
  for (size_t i = 0; i < frames[0].size(); ++i) {
    int most = 0;
    for (int shift = 8; shift < 32; shift += 8)
      most = std::max(most, std::abs(static_cast<int>((frames[0][i] >> shift) & 255) -
                                     static_cast<int>((frames[1][i] >> shift) & 255)));
    apart += most;
  }
  return apart / static_cast<double>(frames[0].size());
}

TEST(SandFace, CellsOfAnyTextureSquareContinueOneGrain) {
  for (int n = engine::kFirstSandTexture; n <= engine::kLastSandTexture; ++n) {
    SCOPED_TRACE(n);
    EXPECT_LT(HowFarApart(engine::GenerateSandTexture(n)), 4.0);
  }
}

// Any other texture keeps the uv its mesh gives it.
TEST(SandFace, OtherTexturesFollowTheirMeshesUv) {
  auto texture = engine::GenerateSandTexture(engine::kFirstSandTexture);
  texture->SetName("crate");
  EXPECT_GT(HowFarApart(texture), 8.0);
}

}  // namespace
}  // namespace sand_face_test
