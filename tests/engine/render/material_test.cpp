/*
 * Checks who owns a material's values when materials are copied, shared between renderers or
 * overridden. Copies take the values but then change on their own, and a renderer swaps the shared
 * material for a private copy once its own is asked for. A property block sits on the renderer and
 * leaves the material as it was.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sand_textures.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Color;
using engine::Material;

TEST(MaterialTest, NamedPropertiesAndTheirDefaults) {
  Material m;
  EXPECT_EQ(m.color(), Color::White());
  // A named colour that was not set reads as clear, unlike the main colour, which starts white.
  EXPECT_EQ(m.GetColor("_TopColor"), Color::Clear());
  EXPECT_EQ(m.mainTexture(), nullptr);
  auto sand = engine::GenerateSandTexture(5, 16);
  m.SetMainTexture(sand);
  m.SetColor("_TopColor", {0.2f, 0.4f, 0.6f, 1});
  m.SetColor(Color{1, 0, 0, 1});
  // The calls without a name write to ordinary named properties, so both ways of reading must
  // agree.
  EXPECT_EQ(m.GetTexture("_MainTex"), sand);
  EXPECT_EQ(m.GetColor("_Color"), (Color{1, 0, 0, 1}));
  EXPECT_EQ(m.GetColor("_TopColor"), (Color{0.2f, 0.4f, 0.6f, 1}));
}

TEST(MaterialTest, CopiesChangeIndependently) {
  auto sand = engine::GenerateSandTexture(2, 16);
  Material a("Soil");
  a.SetName("Sand");
  a.SetMainTexture(sand);
  a.SetFloat("_Glossiness", 0.5f);
  a.SetRenderQueue(2450);
  // The copy takes over shader, render queue and properties but gets an id of its own, so the two
  // can still be told apart.
  Material b(a);
  EXPECT_NE(a.id(), b.id());
  EXPECT_EQ(b.shader(), "Soil");
  EXPECT_EQ(b.renderQueue(), 2450);
  b.SetColor(Color{0, 1, 0, 1});
  b.SetMainTexture(nullptr);
  b.SetFloat("_Glossiness", 0.9f);
  EXPECT_EQ(a.color(), Color::White());
  EXPECT_EQ(a.mainTexture(), sand);
  EXPECT_FLOAT_EQ(a.GetFloat("_Glossiness"), 0.5f);

  Material c;
  // Only properties are carried over: c keeps its default shader, although a was made with "Soil".
  c.CopyPropertiesFrom(a);
  EXPECT_EQ(c.mainTexture(), sand);
  EXPECT_EQ(c.shader(), "Standard");
  // Clearing the target before reading the source would lose the texture here.
  c.CopyPropertiesFrom(c);  // a self-copy keeps everything
  EXPECT_EQ(c.mainTexture(), sand);
}

class RendererMaterialTest : public testing_support::EngineTest {};

TEST_F(RendererMaterialTest, OwnMaterialIsCopiedOnceAndLeavesTheSharedOneAlone) {
  auto shared = std::make_shared<Material>();
  shared->SetName("Ball");
  auto* r1 = eng().CreateObject("a")->AddComponent<engine::MeshRenderer>();
  auto* r2 = eng().CreateObject("b")->AddComponent<engine::MeshRenderer>();
  r1->SetSharedMaterial(shared);
  r2->SetSharedMaterial(shared);

  // The first call makes the copy and puts it in the renderer's shared slot too, which is why
  // sharedMaterial returns it from then on. The second renderer still points at the original, so
  // recolouring the copy does not reach it.
  auto own = r1->material();
  EXPECT_NE(own, shared);
  EXPECT_EQ(r1->material(), own);  // the same copy on later calls
  EXPECT_EQ(r1->sharedMaterial(), own);
  own->SetColor(Color{0, 0, 1, 1});
  EXPECT_EQ(shared->color(), Color::White());
  EXPECT_EQ(r2->sharedMaterial(), shared);

  // A renderer without a material gets a plain one rather than null.
  auto* r3 = eng().CreateObject("c")->AddComponent<engine::MeshRenderer>();
  ASSERT_TRUE(r3->material());
  // The plain material is also stored in the renderer's list, not just returned.
  EXPECT_EQ(r3->materials().size(), 1u);
}

TEST_F(RendererMaterialTest, PropertyBlockOverridesWithoutTouchingTheMaterial) {
  auto* r = eng().CreateObject("backdrop")->AddComponent<engine::MeshRenderer>();
  auto shared = std::make_shared<Material>("Gradient");
  r->SetSharedMaterial(shared);
  engine::MaterialPropertyBlock block;
  block.SetColor("_TopColor", {1, 0, 0, 1});
  r->SetPropertyBlock(block);
  block.SetColor("_TopColor", {0, 1, 0, 1});  // the renderer keeps its own copy
  engine::MaterialPropertyBlock read;
  r->GetPropertyBlock(read);
  EXPECT_EQ(read.GetColor("_TopColor"), (Color{1, 0, 0, 1}));
  // The colour was set through the block alone, so the material must not even have the property.
  EXPECT_FALSE(shared->HasColor("_TopColor"));
}

}  // namespace
