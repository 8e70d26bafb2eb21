#include "engine/render/render_assets.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_types.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Color;
using engine::LoadError;
using engine::RenderAssets;

class RenderAssetsTest : public testing_support::EngineTest {
 protected:
  RenderAssetsTest() : EngineTest("engine/render") { engine::RegisterRenderTypes(eng().types()); }
  RenderAssets& assets() { return *RenderAssets::Current(); }
};

TEST_F(RenderAssetsTest, MaterialFileGivesEveryProperty) {
  auto m = assets().LoadMaterialOrThrow("Sand");
  EXPECT_EQ(m->name(), "Sand");
  EXPECT_EQ(m->shader(), "Soil");
  EXPECT_EQ(m->renderQueue(), 2000);
  EXPECT_EQ(m->color(), (Color{1, 0.5f, 0.25f, 1}));
  EXPECT_EQ(m->GetColor("_EmissionColor"), Color::Black());
  EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.25f);
  ASSERT_TRUE(m->mainTexture());
  EXPECT_EQ(m->mainTexture()->name(), "SandColor/4");
  // One object per name, shared by every user.
  EXPECT_EQ(assets().LoadMaterial("Sand"), m);
  EXPECT_EQ(assets().LoadTexture("SandColor/4"), m->mainTexture());
}

TEST_F(RenderAssetsTest, BadFilesNameTheFileAndField) {
  struct Case {
    const char* name;
    const char* expect[2];
  };
  const Case cases[] = {
      {"BadColor", {"BadColor.json", "colors._Color"}},
      {"BadTexture", {"BadTexture.json", "textures._MainTex"}},
      {"NoFormat", {"NoFormat.json", "format"}},
      {"Broken", {"Broken.json", "not valid JSON"}},
      {"Missing", {"Missing.json", "cannot be read"}},
      {"../escape", {"../escape", "not a resource name"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      assets().LoadMaterialOrThrow(c.name);
      ADD_FAILURE() << "loaded";
    } catch (const LoadError& e) {
      for (const char* part : c.expect)
        EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
    }
    engine::LogCapture log;
    EXPECT_EQ(assets().LoadMaterial(c.name), nullptr);
    EXPECT_TRUE(log.Contains(c.name));
  }
  EXPECT_THROW(assets().LoadMeshOrThrow("Teapot"), LoadError);
  EXPECT_THROW(assets().LoadTextureOrThrow("SandColor/1"), LoadError);
}

TEST_F(RenderAssetsTest, TemplateDeclaresRenderersAndCamera) {
  const engine::GameObject* cell = eng().resources().LoadTemplateOrThrow("Cell");
  engine::GameObject* live = eng().Instantiate(*cell);
  auto* filter = live->GetComponent<engine::MeshFilter>();
  auto* renderer = live->GetComponent<engine::MeshRenderer>();
  ASSERT_TRUE(filter && renderer);
  EXPECT_EQ(filter->sharedMesh, assets().LoadMesh("Quad"));
  EXPECT_EQ(renderer->sharedMaterial(), assets().LoadMaterial("Sand"));
  EXPECT_EQ(renderer->sortingOrder, 3);

  auto* sprite =
      live->transform().Find("Marker")->gameObject().GetComponent<engine::SpriteRenderer>();
  ASSERT_TRUE(sprite && sprite->sprite);
  EXPECT_EQ(sprite->sprite->texture, assets().LoadTexture("SandColor/2"));
  EXPECT_EQ(sprite->color, (Color{1, 0, 0, 1}));
  EXPECT_TRUE(sprite->flipX);
  auto* line = live->transform().Find("Marker")->gameObject().GetComponent<engine::LineRenderer>();
  ASSERT_TRUE(line);
  EXPECT_EQ(line->positionCount(), 2);
  EXPECT_EQ(line->GetPosition(1), engine::Vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(line->startWidth, 0.5f);

  auto* cam = live->transform().Find("Eye")->gameObject().GetComponent<engine::Camera>();
  ASSERT_TRUE(cam);
  EXPECT_TRUE(cam->orthographic);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 12);
  EXPECT_FLOAT_EQ(cam->farClipPlane, 50);
}

TEST_F(RenderAssetsTest, CopiesOfLiveObjectsShareRunTimeAssets) {
  engine::GameObject* live = eng().Instantiate(*eng().resources().LoadTemplateOrThrow("Cell"));
  auto* renderer = live->GetComponent<engine::MeshRenderer>();
  auto own = renderer->material();  // made at run time: no asset name
  own->SetColor(Color{0, 1, 0, 1});
  auto built = std::make_shared<engine::Mesh>("dug");
  live->GetComponent<engine::MeshFilter>()->SetMesh(built);

  engine::GameObject* copy = eng().Instantiate(*live);
  EXPECT_EQ(copy->GetComponent<engine::MeshRenderer>()->sharedMaterial(), own);
  EXPECT_EQ(copy->GetComponent<engine::MeshFilter>()->sharedMesh, built);
  EXPECT_EQ(
      copy->transform().Find("Marker")->gameObject().GetComponent<engine::SpriteRenderer>()->sprite,
      assets().LoadSprite("SandColor/2"));
}

TEST_F(RenderAssetsTest, BadAssetNamesInTemplatesAreLoadErrors) {
  for (const char* name : {"CellBadMaterial", "CellUnknownMesh"}) {
    SCOPED_TRACE(name);
    try {
      eng().resources().LoadTemplateOrThrow(name);
      ADD_FAILURE() << "loaded";
    } catch (const LoadError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(name), std::string::npos) << what;
      EXPECT_NE(what.find(std::string(name) == "CellBadMaterial" ? "material" : "mesh"),
                std::string::npos)
          << what;
    }
  }
}

}  // namespace
