// RenderAssets: meshes, materials, textures and sprites by name, one cache per engine resources
// (Resources::Cache<RenderAssets>), and the field codecs that let scene and template JSON name
// them.
//
//   textures   "SandColor/2".."SandColor/7" are generated (sand_textures.h) unless drawn ones are
//              in the assets; any other name is the
//              image assets/textures/<name>.png, decoded by the decoder the front end installs
//              (SetImageDecoder) when something first draws it (its size comes from the file's
//              header at load, so layouts need no decoding). Without one (a game core run with no
//              front end) an image is a white picture of the file's size, so layouts, tints and hit
//              tests still hold. Others are added by whoever makes them (AddTexture).
//   materials  assets/materials/<name>.json, format "kavro-material" version 1:
//                {"format": "kavro-material", "version": 1, "shader": "Standard",
//                 "renderQueue": 2000, "colors": {"_Color": [1, 1, 1, 1]},
//                 "textures": {"_MainTex": "SandColor/3"}, "floats": {"_Glossiness": 0.5}}
//              every key but format and version is optional
//   meshes     the built-ins "Quad", "Cube", "Sphere" (primitive_meshes.h), or added ones
//   sprites    the whole texture of the same name; when assets/textures/<name>.json beside the
//              image has "insets" {"left", "top", "right", "bottom"} (texture pixels), the sprite
//              is drawn in nine slices with those borders; "pixelsPerUnit" and "pivot" ([x, y],
//              fractions of the picture from its bottom-left) size and place world sprites
// Each is made once and shared: two loads of one name give the same object. A failed load is not
// cached, so a fixed file is seen on the next request.
//
// In a scene or template a field of type std::shared_ptr<Material> (Mesh, Texture2D, Sprite) is
// written as the asset's name, or null. Copies of live objects refer to the very same asset object,
// also when it was made at run time and has no name in the assets.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/resources.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"

namespace engine {

// Pixels of a decoded image file: width * height * 4 bytes of RGBA, top row first (as files
// store them).
struct DecodedImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};
// Decodes one image file; nullopt with `error` set when it cannot.
using ImageDecoder =
    std::function<std::optional<DecodedImage>(const std::filesystem::path&, std::string& error)>;

class RenderAssets {
 public:
  explicit RenderAssets(Resources& resources) : resources_(resources) {}

  // The assets of the current engine; null when no engine runs.
  static RenderAssets* Current();

  // Each throws LoadError naming the file and field (or the name, for names that are no asset).
  std::shared_ptr<Texture2D> LoadTextureOrThrow(const std::string& name);
  std::shared_ptr<Material> LoadMaterialOrThrow(const std::string& name);
  std::shared_ptr<Mesh> LoadMeshOrThrow(const std::string& name);
  std::shared_ptr<Sprite> LoadSpriteOrThrow(const std::string& name);
  // The same, logging the error and giving null instead of throwing.
  std::shared_ptr<Texture2D> LoadTexture(const std::string& name);
  std::shared_ptr<Material> LoadMaterial(const std::string& name);
  std::shared_ptr<Mesh> LoadMesh(const std::string& name);
  std::shared_ptr<Sprite> LoadSprite(const std::string& name);

  // The decoder image files are read with from now on (see textures above).
  void SetImageDecoder(ImageDecoder decoder) { decoder_ = std::move(decoder); }
  bool hasImageDecoder() const { return static_cast<bool>(decoder_); }

  // Makes `asset` the one loaded under `name` from now on.
  void AddTexture(const std::string& name, std::shared_ptr<Texture2D> asset);
  void AddMaterial(const std::string& name, std::shared_ptr<Material> asset);
  void AddMesh(const std::string& name, std::shared_ptr<Mesh> asset);

  // The name an asset is loaded under, or empty when it is not one of the named assets.
  std::string NameOf(const Texture2D* t) const;
  std::string NameOf(const Material* m) const;
  std::string NameOf(const Mesh* m) const;
  std::string NameOf(const Sprite* s) const;

 private:
  std::shared_ptr<Texture2D> LoadImageOrThrow(const std::string& name);

  Resources& resources_;
  ImageDecoder decoder_;
  std::map<std::string, std::shared_ptr<Texture2D>> textures_;
  std::map<std::string, std::shared_ptr<Material>> materials_;
  std::map<std::string, std::shared_ptr<Mesh>> meshes_;
  std::map<std::string, std::shared_ptr<Sprite>> sprites_;
};

namespace detail {

template <class T>
std::shared_ptr<T> LoadRenderAsset(RenderAssets& a, const std::string& name) {
  if constexpr (std::is_same_v<T, Texture2D>)
    return a.LoadTextureOrThrow(name);
  else if constexpr (std::is_same_v<T, Material>)
    return a.LoadMaterialOrThrow(name);
  else if constexpr (std::is_same_v<T, Mesh>)
    return a.LoadMeshOrThrow(name);
  else
    return a.LoadSpriteOrThrow(name);
}

// Names in files; "$id" objects (as FieldIO writes references) for the copies of live objects.
template <class T>
struct RenderAssetCodec {
  static void Read(const Json& j, std::shared_ptr<T>& v, FieldIO&, const std::string& where) {
    v.reset();
    if (j.is_null()) return;
    if (j.is_object() && j.contains("$id") && j["$id"].is_number_unsigned()) {
      auto* t = dynamic_cast<T*>(Object::FindById(j["$id"].get<uint64_t>()));
      if (t) v = t->weak_from_this().lock();
      if (!v) FieldIO::Fail(where, "the copied asset no longer exists");
      return;
    }
    if (!j.is_string()) FieldIO::Fail(where, "expected an asset name (a string) or null");
    RenderAssets* assets = RenderAssets::Current();
    if (!assets) FieldIO::Fail(where, "assets cannot be loaded without an engine");
    try {
      v = LoadRenderAsset<T>(*assets, j.get<std::string>());
    } catch (const LoadError& e) {
      FieldIO::Fail(where, e.what());
    }
  }
  static Json Write(const std::shared_ptr<T>& v) {
    if (!v) return nullptr;
    if (const RenderAssets* assets = RenderAssets::Current()) {
      std::string name = assets->NameOf(v.get());
      if (!name.empty()) return name;
    }
    return Json{{"$id", v->id()}};
  }
  // Reading back what Write gives finds the same asset, by its name or, unnamed, by its id.
  static void Copy(const std::shared_ptr<T>& from, std::shared_ptr<T>& to, FieldIO&) { to = from; }
};

}  // namespace detail

template <>
struct Codec<std::shared_ptr<Texture2D>> : detail::RenderAssetCodec<Texture2D> {};
template <>
struct Codec<std::shared_ptr<Material>> : detail::RenderAssetCodec<Material> {};
template <>
struct Codec<std::shared_ptr<Mesh>> : detail::RenderAssetCodec<Mesh> {};
template <>
struct Codec<std::shared_ptr<Sprite>> : detail::RenderAssetCodec<Sprite> {};

}  // namespace engine
