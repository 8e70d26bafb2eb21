/*
 * Checks that materials, textures, sprites and templates load by name, and that what they hold is
 * shared rather than duplicated. Names go to the current RenderAssets, or to the engine's
 * resources for templates; a template is instantiated and its components' assets are compared by
 * pointer with what the store returns for the same name. Bad input goes through the throwing
 * loaders to read the error text, and through the plain loader to see a logged null. The last two
 * cases install their own image decoder before loading a texture, so that decoding can be counted
 * or made to fail.
 */
#include "engine/render/render_assets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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
  // Registration happens in the constructor so that the render types are known before a test body
  // loads a template that uses them.
  RenderAssetsTest() : EngineTest("engine/render") { engine::RegisterRenderTypes(eng().types()); }
  // Needs a current RenderAssets, since the pointer is dereferenced without a check.
  RenderAssets& assets() { return *RenderAssets::Current(); }
};

TEST_F(RenderAssetsTest, MaterialFileGivesEveryProperty) {
  auto m = assets().LoadMaterialOrThrow("Sand");
  EXPECT_EQ(m->name(), "Sand");
  EXPECT_EQ(m->shader(), "Sand");
  EXPECT_EQ(m->renderQueue(), 2000);
  EXPECT_EQ(m->color(), (Color{1, 0.5f, 0.25f, 1}));
  EXPECT_EQ(m->GetColor("_EmissionColor"), Color::Black());
  EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.25f);
  ASSERT_TRUE(m->mainTexture());
  // The part after the slash belongs to the name, so the same full string finds the shared texture
  // again below.
  EXPECT_EQ(m->mainTexture()->name(), "SandColor/4");
  // One object per name, shared by every user.
  EXPECT_EQ(assets().LoadMaterial("Sand"), m);
  EXPECT_EQ(assets().LoadTexture("SandColor/4"), m->mainTexture());
}

TEST_F(RenderAssetsTest, BadFilesNameTheFileAndField) {
  struct Case {
    const char* name;
    // Both texts must occur in the message: usually the file, then the field or the reason.
    const char* expect[2];
  };
  const Case cases[] = {
      {"BadColor", {"BadColor.json", "colors._Color"}},
      {"HugeColor", {"HugeColor.json: colors._Color", "a colour channel of 1e+30"}},
      {"UnknownShader",
       {"UnknownShader.json: shader", "unknown shader 'Glow' (accepted: Standard"}},
      {"BadTexture", {"BadTexture.json", "textures._MainTex"}},
      {"NoFormat", {"NoFormat.json", "format"}},
      {"Broken", {"Broken.json", "not valid JSON"}},
      {"Missing", {"Missing.json", "cannot be read"}},
      {"../escape", {"../escape", "not a resource name"}},
  };
  // The plain load after the failed throwing one also shows that the failure left no half-made
  // material to be found under that name.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      assets().LoadMaterialOrThrow(c.name);
      ADD_FAILURE() << "loaded";
    } catch (const LoadError& e) {
      for (const char* part : c.expect)
        EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
    }
    // Opened after the throwing load, so only lines logged by the plain loader count.
    engine::LogCapture log;
    EXPECT_EQ(assets().LoadMaterial(c.name), nullptr);
    EXPECT_TRUE(log.Contains(c.name));
  }
  // SandColor/1 is refused although SandColor/2 and SandColor/4 load in other tests, so a known
  // file name before the slash is not enough.
  EXPECT_THROW(assets().LoadMeshOrThrow("Teapot"), LoadError);
  EXPECT_THROW(assets().LoadTextureOrThrow("SandColor/1"), LoadError);
}

TEST_F(RenderAssetsTest, TemplateDeclaresRenderersAndCamera) {
  const engine::GameObject* cell = eng().resources().LoadTemplateOrThrow("Cell");
  engine::GameObject* live = eng().Instantiate(*cell);
  auto* filter = live->GetComponent<engine::MeshFilter>();
  auto* renderer = live->GetComponent<engine::MeshRenderer>();
  ASSERT_TRUE(filter && renderer);
  // Pointer equality: the template must refer to the store's own mesh and material, not to equal
  // copies.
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
  // The new material also becomes the renderer's shared one, which is why the copy's
  // sharedMaterial() can equal it below.
  auto own = renderer->material();  // made at run time: no asset name
  own->SetColor(Color{0, 1, 0, 1});
  // This mesh does not come from the store, so a copy that looked its assets up by name could not
  // get it back.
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
      // The search is case-sensitive, so the "Mesh" in CellUnknownMesh cannot pass for the field
      // "mesh"; the message has to name the field itself.
      EXPECT_NE(what.find(std::string(name) == "CellBadMaterial" ? "material" : "mesh"),
                std::string::npos)
          << what;
    }
  }
}

// An image file is decoded when its pixels are first read, not when it loads: its size comes from
// the file's header, so layouts need no decoding, and a run that draws nothing decodes nothing.
// Rows arrive top first from the decoder and are kept bottom first.
TEST_F(RenderAssetsTest, ImagesAreDecodedOnceWhenTheirPixelsAreFirstRead) {
  int decoded = 0;
  assets().SetImageDecoder([&](const std::filesystem::path& file, std::string& error) {
    ++decoded;
    EXPECT_EQ(file.filename(), "three_rows.png");
    (void)error;
    engine::DecodedImage image{2, 3, {}};
    // Red holds the row number counted from the top, so a flipped or unflipped picture can be told
    // apart: row 3 must end up at y = 0 and row 1 at y = 2.
    for (uint8_t row : {1, 2, 3})
      for (int x = 0; x < 2; ++x) image.rgba.insert(image.rgba.end(), {row, 0, 0, 255});
    return std::optional<engine::DecodedImage>(image);
  });
  auto t = assets().LoadTextureOrThrow("three_rows");
  EXPECT_EQ(t->width(), 2);
  EXPECT_EQ(t->height(), 3);
  EXPECT_TRUE(t->pixelsPending());
  EXPECT_EQ(decoded, 0);
  // Taken before the first pixel read, to compare with the version after decoding.
  const uint64_t version = t->version();
  EXPECT_EQ(t->GetPixel32(0, 0).r, 3);  // the file's bottom row
  EXPECT_EQ(t->GetPixel32(1, 2).r, 1);  // its top row
  EXPECT_EQ(t->pixels().size(), 2u * 3u * 4u);
  // Three reads have happened by now, and one decoder call served them.
  EXPECT_EQ(decoded, 1);
  EXPECT_FALSE(t->pixelsPending());
  // Making the pixels is no change the front end must upload again.
  EXPECT_EQ(t->version(), version);
}

// A file that cannot be decoded when it is first drawn is logged with its name and drawn white;
// pixels written before anything read them win over the source, which then never runs.
TEST_F(RenderAssetsTest, ALateDecodingFailureIsLoggedAndWrittenPixelsWin) {
  // An empty optional reports the failure, and the error text becomes part of the log line.
  assets().SetImageDecoder([](const std::filesystem::path&, std::string& error) {
    error = "bad zlib data";
    return std::optional<engine::DecodedImage>();
  });
  auto broken = assets().LoadTextureOrThrow("three_rows");
  {
    // The capture must be open before the first read, because decoding and its log line happen
    // there and not in the load.
    engine::LogCapture capture;
    EXPECT_EQ(broken->GetPixel32(1, 1), (engine::Color32{255, 255, 255, 255}));
    EXPECT_TRUE(capture.Contains("three_rows.png: bad zlib data"));
  }

  int made = 0;
  engine::Texture2D written("written", 2, 3, [&] {
    ++made;
    return std::vector<uint8_t>(2 * 3 * 4, 9);
  });
  // Every byte is 7 here and 9 in the source, so the value read back tells which of the two won.
  ASSERT_TRUE(written.SetPixels(std::vector<uint8_t>(2 * 3 * 4, 7)));
  EXPECT_EQ(written.GetPixel32(1, 1).g, 7);
  EXPECT_EQ(made, 0);
}

}  // namespace
