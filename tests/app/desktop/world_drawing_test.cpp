// What the scene renderer draws for a ball, a world text, a soft particle and a camera flash,
// checked on the software renderer in a bare engine: an orthographic camera 10 world units tall
// over a 200 x 200 frame (20 pixels per unit), the origin at the frame's centre.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/desktop/offscreen_renderer.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/camera_effects.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/texture2d.h"
#include "engine/render/world_text.h"

namespace {

constexpr int kSide = 200;
constexpr float kPixelsPerUnit = 20;
const engine::Color kBackground{0.1f, 0.2f, 0.4f, 1};

struct DrawnPixel {
  int r, g, b;
};
DrawnPixel At(const kavro_app::OffscreenRenderer& off, int x, int y) {
  const uint32_t p = off.PixelRGBA(x, y);
  return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 255),
          static_cast<int>((p >> 8) & 255)};
}
bool IsBackground(DrawnPixel c) {
  return c.r == 26 && c.g == 51 && c.b == 102;
}
// Screen pixel of a world point on the plane z = 0.
int Px(float x) {
  return static_cast<int>(kSide / 2 + x * kPixelsPerUnit);
}
int Py(float y) {
  return static_cast<int>(kSide / 2 - y * kPixelsPerUnit);
}

class WorldDrawingTest : public ::testing::Test {
 protected:
  WorldDrawingTest() : off_(kSide, kSide) {
    auto* cam_object = eng_.CreateObject("Main Camera");
    cam_object->SetTag("MainCamera");
    cam_object->transform().SetPosition({0, 0, -10});
    camera_ = cam_object->AddComponent<engine::Camera>();
    camera_->orthographic = true;
    camera_->orthographicSize = kSide / kPixelsPerUnit / 2;
    camera_->backgroundColor = kBackground;
  }
  void Render() {
    eng_.Frame(1.0f / 60.0f);
    off_.Render(eng_, nullptr);
  }

  engine::Engine eng_;
  kavro_app::OffscreenRenderer off_;
  engine::Camera* camera_ = nullptr;
};

TEST_F(WorldDrawingTest, BallIsARoundShadedDiscInItsColour) {
  ASSERT_TRUE(off_.ok());
  auto* ball = eng_.CreateObject("ball");
  ball->transform().SetLocalScale({4, 4, 4});  // 2 units of radius, 40 pixels
  ball->AddComponent<engine::MeshFilter>()->sharedMesh = engine::MakeSphereMesh();
  auto red = std::make_shared<engine::Material>();
  red->SetColor({0.9f, 0.1f, 0.1f, 1});
  ball->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(red);
  Render();

  const DrawnPixel centre = At(off_, Px(0), Py(0));
  EXPECT_GT(centre.r, 150);
  EXPECT_LT(centre.g, 90);
  // Round: inside the disc near its rim it is red; the corners of its square are not drawn on
  // (the upper left is away from the shadow, which falls to the lower right).
  const DrawnPixel right_rim = At(off_, Px(1.8f), Py(0));
  EXPECT_GT(right_rim.r, right_rim.b + 40);
  EXPECT_TRUE(IsBackground(At(off_, Px(-1.9f), Py(1.9f))));
  EXPECT_TRUE(IsBackground(At(off_, Px(-2.5f), Py(2.5f))));
  // Lit from the upper left: brighter there than at the lower right.
  EXPECT_GT(At(off_, Px(-0.9f), Py(0.9f)).r, At(off_, Px(0.9f), Py(-0.9f)).r + 30);
  // The soft shadow darkens the backdrop just past the lower-right rim.
  const DrawnPixel shadow = At(off_, Px(1.6f), Py(-1.9f));
  EXPECT_LT(shadow.b, 102);
  // Four triangles (the disc and its highlight), not a sphere's hundreds.
  EXPECT_EQ(off_.scene().stats().triangles, 4);
}

TEST_F(WorldDrawingTest, WorldTextDrawsItsColourInsideItsBox) {
  ASSERT_TRUE(off_.ok());
  if (!off_.scene().hasFont()) GTEST_SKIP() << "no font installed";
  auto* label = eng_.CreateObject("counter");
  label->transform().SetPosition({0, 2, 0});
  auto* text = label->AddComponent<engine::WorldText>();
  text->text = "12/20";
  text->fontSize = 1.5f;  // 30 pixels
  text->color = {1, 0.9f, 0, 1};
  text->outlineWidth = 0.1f;
  text->anchor = {0.5f, 0};  // bottom centre at the object
  Render();

  // Yellow pixels only above the anchor, within a box a little wider than 5 characters, and
  // some dark outline pixels around them.
  int yellow = 0, outside = 0, outline = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const DrawnPixel c = At(off_, x, y);
      const bool is_yellow = c.r > 200 && c.g > 170 && c.b < 80;
      const bool in_box = y <= Py(2) && y >= Py(2) - 45 && std::abs(x - Px(0)) < 60;
      if (is_yellow) ++(in_box ? yellow : outside);
      if (in_box && c.r < 30 && c.g < 30 && c.b < 30) ++outline;
    }
  EXPECT_GT(yellow, 60);
  EXPECT_EQ(outside, 0);
  EXPECT_GT(outline, 20);

  // Faded out by its colour's alpha, it leaves the background alone.
  text->color.a = 0;
  Render();
  EXPECT_TRUE(IsBackground(At(off_, Px(0), Py(2.6f))));
}

TEST_F(WorldDrawingTest, ParticlesAreSoftRoundDots) {
  ASSERT_TRUE(off_.ok());
  auto* burst = eng_.CreateObject("dust")->AddComponent<engine::ParticleSystem>();
  burst->startSpeed = 0;  // every particle stays at the origin
  burst->startSize = 4;   // a dot of about 56 pixels across
  burst->startLifetime = 10;
  burst->maxParticles = 1;
  burst->startColor = {1, 1, 1, 1};
  Render();
  // Particles fall under gravity; after one frame the dot is still at the origin.
  const DrawnPixel centre = At(off_, Px(0), Py(0));
  const DrawnPixel halfway = At(off_, Px(1.4f), Py(0));
  const DrawnPixel edge = At(off_, Px(2.6f), Py(0));
  EXPECT_GT(centre.b, 200);
  EXPECT_GT(halfway.b, 102);
  EXPECT_LT(halfway.b, centre.b - 30);  // fades out from the centre
  EXPECT_LT(edge.b, 115);
  // The corner of its square is untouched: a dot, not a hard square.
  EXPECT_TRUE(IsBackground(At(off_, Px(2.7f), Py(2.7f))));
}

TEST_F(WorldDrawingTest, FlashCoversTheWorldAndFades) {
  ASSERT_TRUE(off_.ok());
  auto& fx = engine::CameraEffects::On(*camera_);
  fx.Flash(0.5f);
  Render();
  const DrawnPixel lit = At(off_, 10, 10);
  EXPECT_GT(lit.b, 230);
  for (int k = 0; k < 40; ++k) eng_.Frame(1.0f / 60.0f);
  off_.Render(eng_, nullptr);
  EXPECT_TRUE(IsBackground(At(off_, 10, 10)));
}

// A flat textured piece at `z` over world x0..x1, y0..y1, tinted `tint`: a soil cell's front.
engine::GameObject* TexturedPiece(engine::Engine& eng, const char* name,
                                  std::shared_ptr<engine::Texture2D> texture, engine::Color tint,
                                  std::vector<engine::Vec3> corners) {
  auto* piece = eng.CreateObject(name);
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices(corners);
  std::vector<int> tris;
  for (int i = 1; i + 1 < static_cast<int>(corners.size()); ++i)
    tris.insert(tris.end(), {0, i, i + 1});
  mesh->SetTriangles(tris);
  std::vector<engine::Vec2> uv;
  for (const auto& c : corners) uv.push_back({(c.x + 2) / 4, (c.y + 2) / 4});
  mesh->SetUV(uv);
  piece->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
  auto material = std::make_shared<engine::Material>();
  material->SetColor(tint);
  material->SetMainTexture(std::move(texture));
  piece->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
  return piece;
}

// A square front seen square on is copied as one rectangle, upright (its texture's top row on
// top), and whatever lies wholly behind it is left out, while a piece that shows past its edge is
// still drawn, all of it.
TEST_F(WorldDrawingTest, ASquareFrontIsCopiedUprightAndHidesOnlyWhatLiesWhollyBehindIt) {
  ASSERT_TRUE(off_.ok());
  // Two rows of 2 pixels, bottom row first: red below, green above.
  auto texture = std::make_shared<engine::Texture2D>("rows", 2, 2);
  texture->SetPixels({255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255});
  const engine::Color grey{0.5f, 0.5f, 0.5f, 1};
  TexturedPiece(eng_, "front", texture, grey, {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}});
  // Behind it: a wall wholly under the front, and one that reaches out past its right edge.
  auto white = std::make_shared<engine::Texture2D>("white", 2, 2, engine::Color32{});
  TexturedPiece(eng_, "under", white, {1, 1, 1, 1}, {{-1, -1, 1}, {1, -1, 1}, {0, 1, 1}});
  TexturedPiece(eng_, "past", white, {1, 1, 1, 1}, {{1, -1, 1}, {3.5f, -1, 1}, {3.5f, 1, 1}});
  Render();

  const DrawnPixel top = At(off_, Px(0), Py(1.5f)), bottom = At(off_, Px(0), Py(-1.5f));
  EXPECT_NEAR(top.g, 128, 2);
  EXPECT_LT(top.r, 5);
  EXPECT_NEAR(bottom.r, 128, 2);
  EXPECT_LT(bottom.g, 5);
  // Under the front nothing of the walls shows; past its edge the second wall does.
  EXPECT_NEAR(At(off_, Px(0), Py(0)).r, At(off_, Px(-1.5f), Py(0)).r, 2);
  const DrawnPixel out = At(off_, Px(3), Py(0));
  EXPECT_GT(out.r, 240);
  EXPECT_GT(out.g, 240);
  EXPECT_EQ(off_.scene().stats().hidden, 1);
}

}  // namespace
