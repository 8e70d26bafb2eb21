// The software renderer keeps the still back of the world (backdrop, soil, pieces) drawn between
// frames and draws again only where it changed, and copies the interface from the frame before
// while neither it nor anything under it changed. A stale part shows as pixels that differ from a
// frame drawn whole, so each frame here is drawn both ways and compared pixel for pixel: after
// each kind of change in a bare scene, and along whole reference digs of real levels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/desktop/offscreen_renderer.h"
#include "app/game_options.h"
#include "app/game_session.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/camera_effects.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/ui/ui_system.h"
#include "tests/app/desktop/desktop_test_support.h"

namespace {

// Where two frames differ: the count of differing pixels and the first of them.
struct FrameDifference {
  int pixels = 0;
  int x = -1, y = -1;
};
FrameDifference CompareFrames(const kavro_app::OffscreenRenderer& a,
                              const kavro_app::OffscreenRenderer& b) {
  FrameDifference d;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.PixelRGBA(x, y) != b.PixelRGBA(x, y)) {
        if (d.pixels++ == 0) {
          d.x = x;
          d.y = y;
        }
      }
  return d;
}

// A flat piece at depth `z` covering the world rectangle (x0, y0)-(x1, y1), textured and tinted.
engine::GameObject* FlatPiece(engine::Engine& eng, const std::string& name,
                              std::shared_ptr<engine::Texture2D> texture, engine::Color tint,
                              float x0, float y0, float x1, float y1, float z) {
  auto* piece = eng.CreateObject(name);
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices({{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  mesh->SetUV({{0, 0}, {1.3f, 0}, {1.3f, 1.7f}, {0, 1.7f}});
  piece->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
  auto material = std::make_shared<engine::Material>();
  material->SetColor(tint);
  material->SetMainTexture(std::move(texture));
  piece->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
  return piece;
}

std::shared_ptr<engine::Texture2D> CheckerTexture(const std::string& name, uint8_t shade) {
  auto texture = std::make_shared<engine::Texture2D>(name, 8, 8);
  std::vector<uint8_t> px;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const uint8_t v = ((x + y) & 1) ? shade : static_cast<uint8_t>(shade / 2);
      px.insert(px.end(), {v, static_cast<uint8_t>(v / 2 + 40), 30, 255});
    }
  texture->SetPixels(px);
  return texture;
}

// A bare scene: an orthographic camera 10 units tall over 200 x 200 pixels, a grid of textured
// cells (some square on, some slanted), a translucent pane in front of them and a ball rolling
// across, the kind of piece that never joins the cached layer.
class BackLayerTest : public ::testing::Test {
 protected:
  static constexpr int kSide = 200;
  BackLayerTest() : cached_(kSide, kSide), whole_(kSide, kSide, false) {
    auto* cam_object = eng_.CreateObject("Main Camera");
    cam_object->SetTag("MainCamera");
    cam_object->transform().SetPosition({0, 0, -10});
    camera_ = cam_object->AddComponent<engine::Camera>();
    camera_->orthographic = true;
    camera_->orthographicSize = 5;
    camera_->backgroundColor = {0.1f, 0.2f, 0.4f, 1};
    sand_ = CheckerTexture("sand", 200);
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 4; ++col) {
        const float x = -4 + col * 2.0f, y = -4 + row * 2.0f;
        cells_.push_back(FlatPiece(eng_, "cell" + std::to_string(row * 4 + col), sand_,
                                   {1, 1, 1, 1}, x, y, x + 2, y + 2, 0));
      }
    cells_[5]->transform().SetRotation(engine::Quat::Euler({0, 0, 17}));
    FlatPiece(eng_, "pane", CheckerTexture("pane", 90), {1, 1, 1, 0.5f}, -1.5f, -1.5f, 1.5f, 0.5f,
              -1);
    ball_ = eng_.CreateObject("ball");
    ball_->transform().SetLocalScale({1.2f, 1.2f, 1.2f});
    ball_->transform().SetPosition({-3, 2, -2});
    ball_->AddComponent<engine::MeshFilter>()->sharedMesh = engine::MakeSphereMesh();
    auto red = std::make_shared<engine::Material>();
    red->SetColor({0.9f, 0.1f, 0.1f, 1});
    ball_->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(red);
  }
  // One frame: the ball rolls on, then both renderers draw it.
  void Frame() {
    eng_.Frame(1.0f / 60.0f);
    const engine::Vec3 at = ball_->transform().position();
    ball_->transform().SetPosition({at.x + 0.15f, at.y - 0.05f, at.z});
    cached_.Render(eng_, nullptr);
    whole_.Render(eng_, nullptr);
  }

  engine::Engine eng_;
  kavro_app::OffscreenRenderer cached_, whole_;
  engine::Camera* camera_ = nullptr;
  std::shared_ptr<engine::Texture2D> sand_;
  std::vector<engine::GameObject*> cells_;
  engine::GameObject* ball_ = nullptr;
};

TEST_F(BackLayerTest, EveryKindOfChangeDrawsWhatAWholeFrameDraws) {
  ASSERT_TRUE(cached_.ok() && whole_.ok());
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  auto mesh_of = [](engine::GameObject* o) { return o->GetComponent<engine::MeshFilter>(); };
  auto material_of = [](engine::GameObject* o) {
    return o->GetComponent<engine::MeshRenderer>()->sharedMaterial();
  };
  const std::vector<Change> changes = {
      {"only the ball moves", [] {}},
      {"a cut takes a corner off a cell",
       [&] {
         auto cut = std::make_shared<engine::Mesh>();
         cut->SetVertices({{-2, 0, 0}, {0, 0, 0}, {0, 1.2f, 0}, {-0.8f, 2, 0}, {-2, 2, 0}});
         cut->SetTriangles({0, 1, 2, 0, 2, 3, 0, 3, 4});
         cut->SetUV({{0, 0}, {1, 0}, {1, 0.6f}, {0.6f, 1}, {0, 1}});
         mesh_of(cells_[9])->sharedMesh = cut;
       }},
      {"a cell is dug away", [&] { cells_[10]->SetActive(false); }},
      {"a split-off piece falls",
       [&] {
         cells_[13]->transform().SetPosition({0.05f, -0.3f, 0});
       }},
      {"a cell comes back", [&] { cells_[10]->SetActive(true); }},
      {"the theme tints the soil",
       [&] {
         material_of(cells_[2])->SetColor({0.7f, 0.9f, 1, 1});
       }},
      {"the soil texture is painted again",
       [&] { sand_->SetPixels(CheckerTexture("x", 150)->pixels()); }},
      {"the backdrop colour changes",
       [&] {
         camera_->backgroundColor = {0.3f, 0.1f, 0.1f, 1};
       }},
      {"a bomb shakes the camera", [&] { engine::CameraEffects::On(*camera_).Shake(0.3f, 0.2f); }},
      {"the shake is still running", [] {}},
      {"the camera follows the balls down",
       [&] {
         camera_->transform().SetPosition({0, -0.37f, -10});
       }},
      {"the pane in front turns", [&] {
         eng_.Find("pane")->transform().SetRotation(engine::Quat::Euler({0, 0, 4}));
       }}};
  Frame();
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply();
    for (int frame = 0; frame < 3; ++frame) {
      Frame();
      const FrameDifference d = CompareFrames(cached_, whole_);
      EXPECT_EQ(d.pixels, 0) << "frame " << frame << ", first at " << d.x << ", " << d.y;
    }
  }
  // The cells sit in the cached layer, and once the shake is over, a frame where only the ball
  // moves draws none of it again.
  for (int frame = 0; frame < 30; ++frame) Frame();
  EXPECT_GT(cached_.scene().stats().layerTriangles, 16);
  EXPECT_EQ(cached_.scene().stats().layerPixelsDrawn, 0);
  EXPECT_EQ(CompareFrames(cached_, whole_).pixels, 0);
}

// A frame makes only a share of the tinted copies the software renderer draws soil with and
// modulates the rest; both ways of drawing agree, and the picture barely moves as the copies come
// in over the next frames and then holds.
TEST_F(BackLayerTest, TintsBeyondAFramesShareComeOverTheNextFrames) {
  ASSERT_TRUE(cached_.ok() && whole_.ok());
  ball_->SetActive(false);
  eng_.Find("pane")->SetActive(false);
  for (size_t i = 0; i < cells_.size(); ++i) {
    const float shade = 0.4f + 0.035f * static_cast<float>(i);
    cells_[i]->GetComponent<engine::MeshRenderer>()->sharedMaterial()->SetColor(
        {shade, 1.0f - shade / 2, 0.8f, 1});
  }
  Frame();
  std::vector<uint32_t> first(kSide * kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) first[y * kSide + x] = cached_.PixelRGBA(x, y);
  for (int frame = 0; frame < 4; ++frame) {
    Frame();
    const FrameDifference d = CompareFrames(cached_, whole_);
    EXPECT_EQ(d.pixels, 0) << "frame " << frame << ", first at " << d.x << ", " << d.y;
  }
  // The copies colour each texel as modulating does, but the square-on cells they let through as
  // rectangles sample the texels a pixel over, so the frames are compared by their mean colour.
  int moved = 0;
  double shift[3] = {0, 0, 0};
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const uint32_t a = first[y * kSide + x], b = cached_.PixelRGBA(x, y);
      moved += a != b;
      for (int c = 0; c < 3; ++c)
        shift[c] += static_cast<int>((b >> (24 - 8 * c)) & 0xFF) -
                    static_cast<int>((a >> (24 - 8 * c)) & 0xFF);
    }
  EXPECT_GT(moved, 0) << "the first frame modulated some cells";
  for (double& d : shift) EXPECT_LE(std::fabs(d / (kSide * kSide)), 1.0) << "mean colour level";
  std::vector<uint32_t> settled(kSide * kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) settled[y * kSide + x] = cached_.PixelRGBA(x, y);
  Frame();
  int changed = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) changed += settled[y * kSide + x] != cached_.PixelRGBA(x, y);
  EXPECT_EQ(changed, 0) << "every copy is made";
}

// A texture first shown by a sprite is sent once, untiled; a mesh whose uv runs past 1 needs it
// tiled, and gets it in the same frame without the sprite losing its picture.
TEST_F(BackLayerTest, ATextureASpriteShowedIsTiledWhenAMeshNeedsIt) {
  ASSERT_TRUE(cached_.ok() && whole_.ok());
  for (engine::GameObject* cell : cells_) cell->SetActive(false);
  auto* sign = eng_.CreateObject("sign");
  sign->transform().SetPosition({3, 3, -0.5f});
  sign->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::Create(sand_);
  Frame();
  EXPECT_EQ(CompareFrames(cached_, whole_).pixels, 0);
  // The same texture on a piece whose uv runs to 1.3 x 1.7, drawn after the sprite's upload.
  FlatPiece(eng_, "wide", sand_, {1, 1, 1, 1}, -4, -4, 2, 2, 0);
  Frame();
  EXPECT_EQ(CompareFrames(cached_, whole_).pixels, 0);
  // A renderer that met the texture on the mesh first, then with the sprite.
  kavro_app::OffscreenRenderer meshFirst(kSide, kSide, false);
  sign->SetActive(false);
  meshFirst.Render(eng_, nullptr);
  sign->SetActive(true);
  meshFirst.Render(eng_, nullptr);
  const FrameDifference d = CompareFrames(whole_, meshFirst);
  EXPECT_EQ(d.pixels, 0) << "first at " << d.x << ", " << d.y;
}

// Real levels along their reference digs, every few frames: tunnels cut, cells split off and
// falling, balls crowding past the soil, the camera following them down the tall level 30 and the
// bombs of level 21 going off.
TEST(BackLayerLevels, ReferenceDigsDrawWhatWholeFramesDraw) {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  for (int level : {21, 30}) {
    SCOPED_TRACE("level " + std::to_string(level));
    kavro_app::GameOptions options;
    options.userdir = desktop_test::FreshDir("layer" + std::to_string(level));
    options.autoplay = true;
    kavro_app::GameSession session(options);
    engine::Engine& eng = session.engine();
    eng.SetScreenSize(options.window_width, options.window_height);
    eng.LoadSceneNow(level);
    const auto script = kavro_app::BuildRunScript(options, eng);
    kavro_app::ScriptPlayer player(*script, session.input(), kavro_app::TapPlayOverlay);
    kavro_app::OffscreenRenderer cached(270, 480), whole(270, 480, false);
    ASSERT_TRUE(cached.ok() && whole.ok());
    int drawn_in_part = 0, interface_kept = 0;
    for (int frame = 0; frame < 900; ++frame) {
      player.Feed(frame);
      eng.Frame(options.frame_time);
      cached.Render(eng, engine::UiSystem::Current());
      const auto& stats = cached.scene().stats();
      if (stats.layerPixelsDrawn > 0 && stats.layerPixelsDrawn < 270 * 480) ++drawn_in_part;
      if (stats.interfaceKept) ++interface_kept;
      // Drawn every frame too: trails remember where they passed.
      whole.Render(eng, engine::UiSystem::Current());
      if (frame % 3 != 0) continue;
      const FrameDifference d = CompareFrames(cached, whole);
      ASSERT_EQ(d.pixels, 0) << "frame " << frame << ", first at " << d.x << ", " << d.y;
    }
    // The digs were drawn by parts of the layer, not only by whole frames, and the interface was
    // copied from the frame before while nothing under it changed.
    EXPECT_GT(drawn_in_part, 0);
    EXPECT_GT(interface_kept, 0);
    std::filesystem::remove_all(options.userdir);
  }
}

}  // namespace
