// The scene renderer's table of draw kinds: a component class the engine does not know is drawn
// once a kind is added for it; within an object, effects come after its pictures and stand-ins
// only where neither it nor anything below it has a renderer. Drawn on the software renderer in a
// bare engine: an orthographic camera 10 world units tall over a 200 x 200 frame, the origin at its
// centre.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/desktop/offscreen_renderer.h"
#include "engine/backend/sdl/sdl_draw_kind.h"
#include "engine/backend/sdl/sdl_draw_kinds.h"
#include "engine/backend/sdl/sdl_triangle_builder.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"

namespace {

constexpr int kSide = 200;
constexpr float kPixelsPerUnit = 20;
const engine::Color kBackground{0.1f, 0.2f, 0.4f, 1};
constexpr uint32_t kBackgroundRGBA = 0x1A3366FF;
constexpr uint32_t kGreen = 0x00FF00FF, kRed = 0xFF0000FF;

// A picture the engine has no kind for, as a basket or a bumper of a new mode would be.
class BumperPicture : public engine::Renderer {
  KAVRO_COMPONENT(BumperPicture)
};

// Not a renderer: a glow laid over whatever the object shows.
class Glow : public engine::Component {
  KAVRO_COMPONENT(Glow)
};

// Draws its component as a square of half side 1 at the object, in the renderer's colour when it
// has one, else in `color`.
class SquareKind : public engine::SdlDrawKind {
 public:
  SquareKind(engine::SdlDrawStage stage, engine::Color color) : stage_(stage), color_(color) {}
  engine::SdlDrawStage stage() const override { return stage_; }
  void Collect(const engine::SdlDrawInput& in, engine::SdlTriangleBuilder& out) override {
    ++*calls;
    const engine::Color c = in.look ? in.look->color : color_;
    out.Square(in.transform.position(), 1, c, engine::kRenderQueueGeometry, 0);
  }
  std::shared_ptr<int> calls = std::make_shared<int>(0);

 private:
  engine::SdlDrawStage stage_;
  engine::Color color_;
};

class DrawKindsTest : public ::testing::Test {
 protected:
  DrawKindsTest() : off_(kSide, kSide) {
    auto* cam_object = eng_.CreateObject("Main Camera");
    cam_object->SetTag("MainCamera");
    cam_object->transform().SetPosition({0, 0, -10});
    auto* camera = cam_object->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = kSide / kPixelsPerUnit / 2;
    camera->backgroundColor = kBackground;
    off_.scene().bareColliderColor = [](const engine::GameObject&) {
      return engine::Color{0.5f, 0.5f, 0.5f, 1};
    };
  }
  uint32_t Centre() {
    eng_.Frame(1.0f / 60.0f);
    off_.Render(eng_, nullptr);
    return off_.PixelRGBA(kSide / 2, kSide / 2);
  }
  // Adds `kind` for T and returns its call counter.
  template <class T>
  std::shared_ptr<int> Add(engine::SdlDrawStage stage, engine::Color color = {1, 0, 0, 1}) {
    auto kind = std::make_unique<SquareKind>(stage, color);
    auto calls = kind->calls;
    off_.scene().drawKinds().Add<T>(std::move(kind));
    return calls;
  }
  BumperPicture* Bumper(engine::GameObject* on, engine::Color color) {
    auto* bumper = on->AddComponent<BumperPicture>();
    auto material = std::make_shared<engine::Material>();
    material->SetColor(color);
    bumper->SetSharedMaterial(material);
    return bumper;
  }

  engine::Engine eng_;
  kavro_app::OffscreenRenderer off_;
};

TEST_F(DrawKindsTest, ARendererClassIsDrawnOnceAKindIsAddedForItAndOnlyWhileEnabled) {
  ASSERT_TRUE(off_.ok());
  auto* piece = eng_.CreateObject("bumper");
  BumperPicture* bumper = Bumper(piece, {0, 1, 0, 1});
  // Unknown, it draws nothing, yet as a renderer it still keeps its collider from standing in.
  piece->AddComponent<engine::BoxCollider2D>()->SetSize({2, 2});
  EXPECT_EQ(Centre(), kBackgroundRGBA);
  EXPECT_EQ(off_.scene().stats().triangles, 0);

  const auto calls = Add<BumperPicture>(engine::SdlDrawStage::Picture);
  EXPECT_EQ(Centre(), kGreen);  // in its material's colour, handed to the kind as its look
  EXPECT_EQ(*calls, 1);
  bumper->SetEnabled(false);
  EXPECT_EQ(Centre(), kBackgroundRGBA);
  EXPECT_EQ(*calls, 1);
}

TEST_F(DrawKindsTest, AnObjectsEffectsComeAfterItsPicturesWhateverTheComponentOrder) {
  ASSERT_TRUE(off_.ok());
  Add<BumperPicture>(engine::SdlDrawStage::Picture);
  Add<Glow>(engine::SdlDrawStage::Effect, {1, 0, 0, 1});
  auto* piece = eng_.CreateObject("glowing bumper");
  piece->AddComponent<Glow>();
  Bumper(piece, {0, 1, 0, 1});
  // Same queue, order and depth: the later of the two is drawn on top.
  EXPECT_EQ(Centre(), kRed);
}

TEST_F(DrawKindsTest, StandInsAreDrawnOnlyForObjectsWithoutAnyRenderer) {
  ASSERT_TRUE(off_.ok());
  struct Case {
    const char* what;
    bool renderer, renderer_enabled, trigger;
    bool drawn;
    bool renderer_below = false;  // on a grandchild, as a ball's body under its spin and squash
  };
  const Case cases[] = {
      {"bare collider", false, false, false, true},
      {"a trigger only senses", false, false, true, false},
      {"beside a sprite renderer", true, true, false, false},
      {"beside a disabled sprite renderer", true, false, false, false},
      {"over its own picture further down", false, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* piece = eng_.CreateObject(c.what);
    auto* box = piece->AddComponent<engine::BoxCollider2D>();
    box->SetSize({2, 2});
    box->SetIsTrigger(c.trigger);
    if (c.renderer) piece->AddComponent<engine::SpriteRenderer>()->SetEnabled(c.renderer_enabled);
    if (c.renderer_below) {
      auto* spin = eng_.CreateObject("spin", &piece->transform());
      auto* body = eng_.CreateObject("body", &spin->transform());
      body->AddComponent<engine::SpriteRenderer>()->SetEnabled(false);
    }
    // The box is the grey the game gave it, a little lighter towards its top.
    const uint32_t centre = Centre();
    const int r = static_cast<int>(centre >> 24), g = static_cast<int>((centre >> 16) & 255),
              b = static_cast<int>((centre >> 8) & 255);
    if (c.drawn) {
      EXPECT_TRUE(r == g && g == b && r >= 128 && r < 150) << std::hex << centre;
    } else {
      EXPECT_EQ(centre, kBackgroundRGBA);
    }
    eng_.DestroyImmediate(piece);
  }
}

TEST_F(DrawKindsTest, APictureKindForAClassThatIsNotARendererIsRefused) {
  ASSERT_TRUE(off_.ok());
  engine::LogCapture log;
  const auto calls = Add<Glow>(engine::SdlDrawStage::Picture);
  EXPECT_TRUE(log.Contains("not a Renderer"));
  eng_.CreateObject("glow")->AddComponent<Glow>();
  EXPECT_EQ(Centre(), kBackgroundRGBA);
  EXPECT_EQ(*calls, 0);
}

}  // namespace
