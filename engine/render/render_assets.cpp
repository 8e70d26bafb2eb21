#include "engine/render/render_assets.h"

#include "engine/core/engine.h"
#include "engine/core/json_file.h"
#include "engine/core/log.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/sand_textures.h"

namespace engine {

namespace {

template <class T>
std::string NameIn(const std::map<std::string, std::shared_ptr<T>>& map, const T* asset) {
  if (!asset) return {};
  for (const auto& [name, a] : map)
    if (a.get() == asset) return name;
  return {};
}

template <class F>
auto Logged(const char* what, const std::string& name, F&& load) -> decltype(load()) {
  try {
    return load();
  } catch (const LoadError& e) {
    Log::Error("[RenderAssets] {} '{}' not loaded: {}", what, name, e.what());
    return nullptr;
  }
}

Color ReadColor(const Json& j, const std::string& where) {
  Color c;
  if (j.is_array() && j.size() == 3) {
    detail::ReadFloats(j, &c.r, 3, where);
    c.a = 1;
  } else {
    detail::ReadFloats(j, &c.r, 4, where);
  }
  return c;
}

}  // namespace

RenderAssets* RenderAssets::Current() {
  Engine* e = Engine::Current();
  return e ? &e->resources().Cache<RenderAssets>() : nullptr;
}

std::shared_ptr<Texture2D> RenderAssets::LoadTextureOrThrow(const std::string& name) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  const int sand = SandTextureNumber(name);
  if (sand == 0) throw LoadError("texture '" + name + "': no such texture");
  auto t = GenerateSandTexture(sand);
  textures_[name] = t;
  return t;
}

std::shared_ptr<Material> RenderAssets::LoadMaterialOrThrow(const std::string& name) {
  if (auto it = materials_.find(name); it != materials_.end()) return it->second;
  const std::string rel = "materials/" + name + ".json";
  const Json doc = resources_.LoadJson(rel);  // names the file when it is missing or broken
  const std::string file = resources_.PathFor(rel)->string();
  JsonFile::RequireHeader(doc, file, "kavro-material", 1);

  auto m = std::make_shared<Material>();
  m->SetName(name);
  if (doc.contains("shader")) {
    if (!doc["shader"].is_string()) throw LoadError(file + ": shader: expected a string");
    m->SetShader(doc["shader"].get<std::string>());
  }
  if (doc.contains("renderQueue")) {
    if (!doc["renderQueue"].is_number_integer())
      throw LoadError(file + ": renderQueue: expected an integer");
    m->SetRenderQueue(doc["renderQueue"].get<int>());
  }
  auto section = [&](const char* key) -> const Json* {
    if (!doc.contains(key)) return nullptr;
    if (!doc[key].is_object()) throw LoadError(file + ": " + key + ": expected an object");
    return &doc[key];
  };
  if (const Json* colors = section("colors"))
    for (const auto& [prop, value] : colors->items())
      m->SetColor(prop, ReadColor(value, file + ": colors." + prop));
  if (const Json* floats = section("floats"))
    for (const auto& [prop, value] : floats->items()) {
      if (!value.is_number()) throw LoadError(file + ": floats." + prop + ": expected a number");
      m->SetFloat(prop, value.get<float>());
    }
  if (const Json* textures = section("textures"))
    for (const auto& [prop, value] : textures->items()) {
      const std::string where = file + ": textures." + prop;
      if (value.is_null()) {
        m->SetTexture(prop, nullptr);
        continue;
      }
      if (!value.is_string()) throw LoadError(where + ": expected a texture name or null");
      try {
        m->SetTexture(prop, LoadTextureOrThrow(value.get<std::string>()));
      } catch (const LoadError& e) {
        throw LoadError(where + ": " + e.what());
      }
    }
  materials_[name] = m;
  return m;
}

std::shared_ptr<Mesh> RenderAssets::LoadMeshOrThrow(const std::string& name) {
  if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
  auto m = MakePrimitiveMesh(name);
  if (!m) throw LoadError("mesh '" + name + "': no such mesh (built in: Quad, Cube, Sphere)");
  meshes_[name] = m;
  return m;
}

std::shared_ptr<Sprite> RenderAssets::LoadSpriteOrThrow(const std::string& name) {
  if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
  auto s = Sprite::Create(LoadTextureOrThrow(name));
  s->name = name;
  sprites_[name] = s;
  return s;
}

std::shared_ptr<Texture2D> RenderAssets::LoadTexture(const std::string& name) {
  return Logged("texture", name, [&] { return LoadTextureOrThrow(name); });
}
std::shared_ptr<Material> RenderAssets::LoadMaterial(const std::string& name) {
  return Logged("material", name, [&] { return LoadMaterialOrThrow(name); });
}
std::shared_ptr<Mesh> RenderAssets::LoadMesh(const std::string& name) {
  return Logged("mesh", name, [&] { return LoadMeshOrThrow(name); });
}
std::shared_ptr<Sprite> RenderAssets::LoadSprite(const std::string& name) {
  return Logged("sprite", name, [&] { return LoadSpriteOrThrow(name); });
}

void RenderAssets::AddTexture(const std::string& name, std::shared_ptr<Texture2D> asset) {
  textures_[name] = std::move(asset);
  sprites_.erase(name);  // a sprite of the old picture would outlive it
}
void RenderAssets::AddMaterial(const std::string& name, std::shared_ptr<Material> asset) {
  materials_[name] = std::move(asset);
}
void RenderAssets::AddMesh(const std::string& name, std::shared_ptr<Mesh> asset) {
  meshes_[name] = std::move(asset);
}

std::string RenderAssets::NameOf(const Texture2D* t) const {
  return NameIn(textures_, t);
}
std::string RenderAssets::NameOf(const Material* m) const {
  return NameIn(materials_, m);
}
std::string RenderAssets::NameOf(const Mesh* m) const {
  return NameIn(meshes_, m);
}
std::string RenderAssets::NameOf(const Sprite* s) const {
  return NameIn(sprites_, s);
}

}  // namespace engine
